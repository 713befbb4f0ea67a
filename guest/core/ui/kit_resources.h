// Loading the kit (its five fonts and three atlases and the backdrop) and
// the program's main resources: the UI fonts, the catalog, pregame,
// recovery and host-lobby art and the game art, at sizes in whole logical
// pixels of the display's design scale. Nothing is loaded before the
// display has a size; after that every load is tried once (the fonts once
// more under "../assets/fonts/").
#pragma once

// Loads the kit at most once; kit.loaded is set first, so a failed load is
// not retried.
void kit_load(void);

// Once the host-frame copy reports a positive display size: the kit, the
// main fonts, the sprite records, the game art and the rally track art.
void app_load_main_resources(void);

// The game art atlases and the three canvas-size scene sprites.
void app_load_game_art(void);
