// The phone page as a phone shows it, for the tests that drive the page in
// headless Chromium: a portrait and a landscape phone, the screenshot of
// each, and what a phone's page must keep at both sizes.

export const PHONE_SIZES = [
  { name: "portrait", width: 390, height: 844 },
  { name: "landscape", width: 844, height: 390 },
];

// What is wrong with the page as laid out now: sideways scrolling, a visible
// button smaller than 44 x 44 CSS pixels, text below 14 px, a heading other
// than a name, or the kit's fonts not loaded. [] when nothing. The cells of
// naval grid's 10 x 10 target sea cannot be 44 px on a phone held upright:
// they take its whole width and must stay at least 36 px.
const SEA_CELL_PX = 36;
export async function layoutProblems(page) {
  await page.evaluate(() => document.fonts.ready);
  return page.evaluate((seaCell) => {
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
    }
    const heading = document.querySelector("h1").textContent;
    if (!/^[A-Z].* /.test(heading)) problems.push(`heading "${heading}"`);
    for (const family of ["Lilita One", "Varela Round"]) {
      const face = [...document.fonts].find((f) => f.family.replace(/"/g, "") === family);
      if (!face || face.status !== "loaded") problems.push(`font ${family} ${face ? face.status : "missing"}`);
    }
    return problems;
  }, SEA_CELL_PX);
}

// Screenshots `${prefix}-portrait.png` and `${prefix}-landscape.png`, and the
// layout problems found at each size, named by it. The page is left at the
// portrait size.
export async function shootBothWays(page, prefix) {
  const problems = [];
  for (const size of [...PHONE_SIZES].reverse()) {
    await page.setViewportSize({ width: size.width, height: size.height });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    for (const problem of await layoutProblems(page)) problems.push(size.name + ": " + problem);
    await page.screenshot({ path: `${prefix}-${size.name}.png` });
  }
  return problems;
}
