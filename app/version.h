// SPDX-License-Identifier: MIT
// version.h -- the version the build was made as
#pragma once

namespace MainM {

// "1.0.0": what --version prints and a recording names.
const char* VersionText();

}  // namespace MainM
