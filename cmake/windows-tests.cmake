# SPDX-License-Identifier: MIT
# windows-tests.cmake -- the Windows build's proof under Wine, in the Linux build's tests: given
# the Windows build's folder (make test builds it first and names it), its replay runner against
# this build's, and its game on a private X server.
set(PELLORAN_WINDOWS_BUILD "" CACHE PATH
    "The Windows build's programs (build-windows/game), to test under Wine beside this build's")
