// SPDX-License-Identifier: MIT
// version.cpp -- the version the build was made as, from the build's own project version
#include "app/version.h"

namespace MainM {

const char* VersionText() {
    return PELLORAN_VERSION;
}

}  // namespace MainM
