// SPDX-License-Identifier: MIT
// assets.cpp -- pelloran-assets OUTDIR: writes the game's seven pictures, three sounds and its icon
#include "tools/assets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// From fonts-dejavu-core; only the generator needs it, the game draws from the pictures.
constexpr const char* FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// High enough that the lettering keeps clean edges on its black ground.
constexpr int32_t JpegQuality = 100;

// Works straight through, so the first exception ends the run: files already written stay in
// OUTDIR and later ones are not attempted.
void WriteEverything(const std::filesystem::path& out) {
    using namespace Assets;
    const auto images = out / "images", wavs = out / "wavs";
    // Creates OUTDIR too if it is absent; directories that already exist are no error, so a rerun
    // into the same place works.
    std::filesystem::create_directories(images);
    std::filesystem::create_directories(wavs);

    SaveBmp(PaintAllTiles(), (images / "alltiles.bmp").string());
    SaveBmp(PaintGameOverBanner(FontPath), (images / "gameover.bmp").string());
    SaveBmp(PaintTitleBanner(FontPath), (images / "pelloranDX.bmp").string());
    SaveJpg(PaintLetters(FontPath), (images / "abc.jpg").string(), JpegQuality);
    SaveJpg(PaintDigits(FontPath, false), (images / "123.jpg").string(), JpegQuality);
    // Same painter as 123.jpg; the flag selects the best-score variant, so both pictures must be
    // saved under different names.
    SaveJpg(PaintDigits(FontPath, true), (images / "123b.jpg").string(), JpegQuality);
    SaveJpg(PaintBackdrop(), (images / "back.jpg").string(), JpegQuality);

    // Each size gets its own folder, for example 48 goes to icons/48x48/pelloran.png.
    for (int32_t size : {16, 24, 32, 48, 128, 192, 256, 512}) {
        const auto folder = out / "icons" / (std::to_string(size) + "x" + std::to_string(size));
        std::filesystem::create_directories(folder);
        WriteIcon(size, (folder / "pelloran.png").string());
    }

    WriteAppearSound((wavs / "Appear.wav").string());
    WriteNoWaySound((wavs / "NoWay.wav").string());
    WriteGameOverSound((wavs / "gameover.wav").string());
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 means wrong usage, 1 a failed setup or write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelloran-assets OUTDIR\n");
        return 2;
    }
    int status = 0;
    // IMG_Init returns a mask of loaded formats, hence the bit test; TTF_Init runs only once JPEG
    // support is there.
    if ((IMG_Init(IMG_INIT_JPG) & IMG_INIT_JPG) == 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "pelloran-assets: %s\n", SDL_GetError());
        return 1;
    }
    try {
        WriteEverything(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pelloran-assets: %s\n", e.what());
        status = 1;
    }
    // Reached after a caught exception as well, so both libraries are shut down either way.
    TTF_Quit();
    IMG_Quit();
    return status;
}
