// SPDX-License-Identifier: MIT
// folders.h -- the player's own folder, made only once a file is written there
#pragma once

#include <string>

namespace Platform {

// Before a file of the save folder (the game's name) is made or replaced: the folder, when it is
// missing, made with every missing folder above it. Raises PelloranError naming the folder
// that cannot be made. Nothing for any other name.
void MakeSaveFolderFor(const std::string& gameFileName);

}  // namespace Platform
