// The phone page as a phone shows it, for the tests that drive the page in
// headless Chromium: a phone and a small phone, each held upright and on its
// side, the screenshot of each, and what a phone's page must keep there.

// Each with the least side of naval grid's target sea cells there (see
// layoutProblems).
export const PHONE_SIZES = [
  { name: "portrait", width: 390, height: 844, seaCell: 36 },
  { name: "landscape", width: 844, height: 390, seaCell: 36 },
];
const SMALL_PHONES = [
  { name: "small", width: 360, height: 640, seaCell: 34 },
  { name: "small-landscape", width: 640, height: 360, seaCell: 34 },
];

// What a player must see without scrolling, whichever way the phone is
// held: the game's status line (whose turn, the round and its clock, while a
// round is on what to do now; the result once it is over), who won once it
// is over (the winners' rows of a game that lists its players), the
// end-of-game flow's state and its buttons, any message, and the notice
// that the host paused the game.
const FIRST_SCREEN = [
  "#result", "#flow-state", "#message", "#paused", "button[data-flow]",
  "#games > section:not([hidden]) [data-winner]",
  "#games > section:not([hidden]) :is(.turn, .mz-status, .wm-top, .sg-top, .cp-top, .ra-board, .ra-call)",
  'body[data-status="playing"] #games > section:not([hidden]) :is(.wm-hint, .cp-hint)',
].join(", ");

// And while a game is on, its play controls, with or without words on them:
// every button of the game (the board's squares, the cards, the seats to
// ask, the d-pad, Fire, Ask), sketch guess's canvas and the maze a bomber
// steers in. Once it is over the result and the flow come first and the
// final board may scroll below them.
const PLAY_CONTROLS = 'body[data-status="playing"] #games > section:not([hidden]) :is(button, canvas, .mz-arena)';

// And the game's own pictures of what it holds, without words: naval
// grid's ships of each fleet, the sunk ones struck through.
const PLAY_MARKS = 'body[data-status="playing"] #games > section:not([hidden]) .naval-ship';

// The host's pause notice lies over the game, whose controls are shut
// meanwhile; it never covers who the phone is or what the first screen
// must say.
const UNDER_NOTICE = "#who, " + FIRST_SCREEN;

// What of the first screen's texts, buttons, play controls and marks lies
// outside the viewport of the page scrolled to its top, which of the game's
// buttons lie over one another (the pawn's choice of piece is a card over
// the board, meant to cover it), and what the pause notice lies over that
// it must leave to be read; [] when nothing.
export async function firstScreenProblems(page) {
  await page.evaluate(() => window.scrollTo(0, 0));
  return page.evaluate(([texts, controls, marks, underNotice]) => {
    const problems = [];
    const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
    const name = (el) => el.textContent.trim().slice(0, 40) ||
      el.outerHTML.slice(0, el.outerHTML.indexOf(">") + 1).slice(0, 60);
    const offScreen = (el) => {
      const box = el.getBoundingClientRect();
      if (box.top >= 0 && box.bottom <= innerHeight) return;
      problems.push(`"${name(el)}" is off the first screen ` +
        `(${Math.round(box.top)}..${Math.round(box.bottom)} of ${innerHeight})`);
    };
    for (const el of document.querySelectorAll(texts)) {
      if (shown(el) && el.textContent.trim() !== "") offScreen(el);
    }
    const played = [...document.querySelectorAll(controls)].filter(shown);
    played.forEach(offScreen);
    [...document.querySelectorAll(marks)].filter(shown).forEach(offScreen);
    const OVERLAP_PX = 1;
    const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > OVERLAP_PX &&
      Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > OVERLAP_PX;
    const buttons = played.filter((el) => el.matches("button") && el.closest(".chess-promotion") === null);
    const boxes = buttons.map((el) => el.getBoundingClientRect());
    for (let i = 0; i < boxes.length; i++) {
      for (let j = i + 1; j < boxes.length; j++) {
        if (overlap(boxes[i], boxes[j])) problems.push(`"${name(buttons[i])}" overlaps "${name(buttons[j])}"`);
      }
    }
    const notice = document.getElementById("paused");
    if (notice !== null && shown(notice)) {
      const box = notice.getBoundingClientRect();
      for (const el of document.querySelectorAll(underNotice)) {
        if (el === notice || !shown(el) || el.textContent.trim() === "") continue;
        if (overlap(box, el.getBoundingClientRect())) problems.push(`the pause notice lies over "${name(el)}"`);
      }
    }
    return problems;
  }, [FIRST_SCREEN, PLAY_CONTROLS, PLAY_MARKS, UNDER_NOTICE]);
}

// The page's own strips around the game: who the phone is, the room, the
// notices, the result, the flow and the message. Squeezed beside a game, a
// strip's words must wrap inside it, never run out over what lies next to it.
const STRIPS = "#who, #room, #notice, #paused, #result, #flow, #message";

// What is wrong with the page as laid out now: sideways scrolling, a visible
// button smaller than 44 x 44 CSS pixels, text below 14 px, a text cut
// short with an ellipsis (a seat's name must be read whole to tell the
// players apart), a strip whose words run out of it, a heading other than a
// name, or a text set in one of the kit's fonts before it loaded. [] when
// nothing. The cells of naval grid's 10 x 10 target sea cannot be 44 px on
// a phone held upright: they take its whole width and must stay at least
// `seaCell` px.
export async function layoutProblems(page, seaCell) {
  await page.evaluate(() => document.fonts.ready);
  return page.evaluate(([seaCell, strips]) => {
    const problems = [];
    const root = document.documentElement;
    if (root.scrollWidth > root.clientWidth) problems.push(`scrolls sideways (${root.scrollWidth} > ${root.clientWidth})`);
    const visible = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
    for (const button of document.querySelectorAll("button")) {
      if (!visible(button)) continue;
      const box = button.getBoundingClientRect();
      const least = button.closest(".naval-target") ? seaCell : 44;
      if (box.width < least || box.height < least) {
        problems.push(`button ${button.outerHTML.slice(0, 40)} is ${box.width} x ${box.height}`);
      }
    }
    for (const el of document.querySelectorAll("h1, h2, p, span, button")) {
      if (!visible(el) || el.textContent.trim() === "") continue;
      const size = parseFloat(getComputedStyle(el).fontSize);
      if (size < 14) problems.push(`${el.id || el.tagName} text is ${size}px`);
      if (getComputedStyle(el).textOverflow === "ellipsis" && el.scrollWidth > el.clientWidth) {
        problems.push(`"${el.textContent.trim()}" is cut short (${el.scrollWidth} > ${el.clientWidth} px)`);
      }
    }
    for (const strip of document.querySelectorAll(strips)) {
      if (!visible(strip) || strip.textContent.trim() === "") continue;
      if (strip.scrollWidth > strip.clientWidth + 1) {
        problems.push(`#${strip.id} runs out of its box (${strip.scrollWidth} > ${strip.clientWidth})`);
      }
    }
    const heading = document.querySelector("h1").textContent;
    if (!/^[A-Z].* /.test(heading)) problems.push(`heading "${heading}"`);
    // Each of the kit's faces is declared, and loaded wherever visible text
    // is set in it (a face no text on the screen asks for is never fetched).
    const asked = new Set();
    for (const el of document.querySelectorAll("body *")) {
      if (!visible(el) || ![...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim() !== "")) continue;
      asked.add(getComputedStyle(el).fontFamily.split(",")[0].replace(/"/g, "").trim());
    }
    for (const family of ["Lilita One", "Varela Round"]) {
      const face = [...document.fonts].find((f) => f.family.replace(/"/g, "") === family);
      if (!face) problems.push(`font ${family} missing`);
      else if (asked.has(family) && face.status !== "loaded") problems.push(`font ${family} ${face.status}`);
    }
    return problems;
  }, [seaCell, STRIPS]);
}

// The phone and the small phone held upright, the small one first.
export const UPRIGHT_PHONES = [SMALL_PHONES[0], PHONE_SIZES[0]];

// Screenshots `${prefix}-portrait.png`, `${prefix}-small.png`,
// `${prefix}-landscape.png` and `${prefix}-small-landscape.png` (or those of
// `sizes` alone), and the problems found at each size, named by it: the
// layout problems and what is off the first screen. The page is left at
// the last size, the portrait one, scrolled to its top.
export async function shootBothWays(page, prefix, sizes = [PHONE_SIZES[1], SMALL_PHONES[1], ...UPRIGHT_PHONES]) {
  const problems = [];
  for (const size of sizes) {
    await page.setViewportSize({ width: size.width, height: size.height });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const found = await layoutProblems(page, size.seaCell);
    found.push(...await firstScreenProblems(page));
    for (const problem of found) problems.push(size.name + ": " + problem);
    await page.screenshot({ path: `${prefix}-${size.name}.png` });
  }
  return problems;
}
