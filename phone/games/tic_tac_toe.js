// Tic-tac-toe on the phone: its view, how the page draws it, and the one
// command its board sends.
//
// The view, the same for both seats (14 words): 0 layout version 1, 1..9 the
// cells (0 empty, 1 seat 0's mark, 2 seat 1's), 10 the seat to move, 11 the
// winner (-1 none), 12 the marks placed, 13 the status (0 playing, 1 won,
// 2 draw). Its hash: h = revision * 31 + seat * 37 + 29, then h * 43 + word.

const COMMAND_PLACE = 2;

// Each seat's mark is the token the host draws for it, a disc in the seat's
// colour: seat 0 the X on cyan (token 0), seat 1 the O on coral (token 1).
const MARKS = ["X", "O"];

function summarise(words, seat) {
  const out = {
    status: "playing",
    result: "",
    hooks: { board: words.slice(1, 10).join(""), turn: String(words[10]), winner: "" },
  };
  if (words[13] === 1) {
    out.status = "won";
    out.hooks.winner = String(words[11]);
    out.result = words[11] === seat ? "won" : "lost";
  } else if (words[13] === 2) {
    out.status = "draw";
    out.result = "draw";
  }
  return out;
}

// The seat's own mark, or null for a seat that does not play.
function piece(seat) {
  return seat === 0 || seat === 1 ? { text: "You play " + MARKS[seat], token: seat } : null;
}

// Builds the board inside the game's section; `controls.command` sends a
// command through the page.
function mount(section, controls) {
  const board = section.ownerDocument.createElement("div");
  board.className = "ttt-board";
  for (let cell = 0; cell < 9; cell++) {
    const button = section.ownerDocument.createElement("button");
    button.type = "button";
    button.dataset.cell = String(cell);
    button.addEventListener("click", () => {
      if (!button.disabled) controls.command(COMMAND_PLACE, cell);
    });
    board.append(button);
  }
  const turn = section.ownerDocument.createElement("p");
  turn.className = "turn";
  section.append(turn, board);
}

// A cell is open to this seat on its turn while it is empty and no command
// of the page waits for its answer.
function canPlace(summary, cell, awaiting) {
  return summary.status === "playing" && summary.hooks.turn === String(summary.seat) &&
    summary.hooks.board[cell] === "0" && !awaiting;
}

// The rows, columns and diagonals of the board.
const LINES = [[0, 1, 2], [3, 4, 5], [6, 7, 8], [0, 3, 6], [1, 4, 7], [2, 5, 8], [0, 4, 8], [2, 4, 6]];

// The cells of the winner's line once a game is won, marked on the board
// before the result is read; none otherwise.
function winningCells(summary) {
  if (summary.status !== "won") return [];
  const mark = String(Number(summary.hooks.winner) + 1);
  const line = LINES.find((cells) => cells.every((cell) => summary.hooks.board[cell] === mark));
  return line || [];
}

function turnText(summary) {
  if (summary.status !== "playing") return "";
  return summary.hooks.turn === String(summary.seat) ? "Your turn" : "Their turn";
}

// Draws the summary of the view (with the page's seat) into the section.
function draw(section, summary, awaiting) {
  section.querySelector(".turn").textContent = turnText(summary);
  const won = winningCells(summary);
  section.querySelectorAll("button[data-cell]").forEach((button, cell) => {
    const mark = summary.hooks.board[cell] || "0";
    button.dataset.mark = mark;
    button.toggleAttribute("data-win", won.includes(cell));
    button.setAttribute("aria-label", mark === "1" ? MARKS[0] : mark === "2" ? MARKS[1] : "empty");
    button.disabled = !canPlace(summary, cell, awaiting);
  });
}

export default {
  id: 1,
  view: { words: 14, hash: { revision: 31, seat: 37, seed: 29, step: 43 } },
  summarise,
  piece,
  mount,
  draw,
};
