// SPDX-License-Identifier: MIT
// match.h -- colour groups of five or more, cleared and scored
#pragma once

namespace MainM {

void ClearMatches();

}  // namespace MainM
