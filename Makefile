# SPDX-License-Identifier: MIT
# Front door: make run, make test, make build, make install, make deb, make dist, make bench,
# make assets. make run, the first command on a fresh machine, installs the game's own Debian
# packages; build, install and deb only check the ones they need and name the missing ones;
# the developers' targets (test, bench, soak, fuzz, assets) install theirs, test tools too.
BUILD    ?= build
# The game alone, configured as on a machine without the test libraries (make test checks it).
BUILD_ALONE ?= build-alone
JOBS     ?= $(shell nproc)
# The configurations are CMakePresets.json's (cmake --list-presets); more -D flags may follow.
CMAKE_FLAGS ?=
PREFIX   ?= /usr/local
DESTDIR  ?=
export DESTDIR

# The Windows build's folder: the libraries' cache (libs/), the programs (game/), the zip.
BUILD_WINDOWS ?= build-windows

# The browser build's folder: the libraries' cache (libs/), the game (game/), the site (site/).
BUILD_WEB ?= build-web
PORT     ?= 8080

.PHONY: all deps run-deps deb-deps test-deps configure build run test game-alone install uninstall deb \
	dist soak fuzz bench assets clean web web-deps web-serve windows windows-deps windows-check windows-test

all: build

deps:
	@bash scripts/install-deps --check

run-deps:
	@bash scripts/install-deps

deb-deps:
	@bash scripts/install-deps --check --deb

test-deps:
	@bash scripts/install-deps --test

web-deps:
	@bash scripts/install-deps --web

# The game for the browser: the site's folder is the last line.
web: web-deps
	@JOBS=$(JOBS) bash scripts/web-build $(BUILD_WEB)

# The game as a Windows program, cross-built here: the zip's and the installer's paths are the
# last two lines.
windows-deps:
	@bash scripts/install-deps --windows

windows: windows-deps
	@JOBS=$(JOBS) bash scripts/windows-build $(BUILD_WINDOWS)

# The Windows replay runner under Wine against the Linux one's state lines (make test runs it too).
windows-check: windows configure
	cmake --build $(BUILD) --target pelloran-replay -j $(JOBS)
	bash scripts/windows-check $(BUILD) $(BUILD_WINDOWS)/game

# The Windows build's own tests under Wine (make test runs them too).
windows-test: windows
	@JOBS=$(JOBS) bash scripts/windows-test $(BUILD_WINDOWS)/game

web-serve:
	python3 scripts/web-serve --port $(PORT) $(BUILD_WEB)/site

$(BUILD)/build.ninja:
	cmake --preset default -B $(BUILD) $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) --target pelloran pelloran-replay -j $(JOBS)

# Started in the source root, the build's program plays with data/ (best score included).
run: run-deps
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) --target pelloran pelloran-replay -j $(JOBS)
	$(BUILD)/pelloran $(ARGS)

# Configured again every time: a folder made before the test libraries were installed finds
# them now. A compiler warning in our code fails the build (PELLORAN_WERROR).
# The Windows build comes first: the Linux build's tests run its programs under Wine beside
# their own, and its own tests run under Wine after them (scripts/windows-test).
test: test-deps
	@JOBS=$(JOBS) bash scripts/windows-build $(BUILD_WINDOWS) >/dev/null
	cmake --preset werror -B $(BUILD) -DPELLORAN_WINDOWS_BUILD=$(abspath $(BUILD_WINDOWS))/game \
		$(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	@JOBS=$(JOBS) bash scripts/web-build $(BUILD_WEB)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --resource-spec-file desktops.json
	@JOBS=$(JOBS) bash scripts/windows-test $(BUILD_WINDOWS)/game
	@$(MAKE) --no-print-directory game-alone
	@if [ -f scripts/test-sanitizers ]; then bash scripts/test-sanitizers; fi
	@if [ -f scripts/fuzz ]; then bash scripts/fuzz --short; fi

# The game and its replay runner build with GoogleTest and Google Benchmark out of sight.
game-alone:
	cmake --preset alone -B $(BUILD_ALONE) $(CMAKE_FLAGS)
	cmake --build $(BUILD_ALONE) -j $(JOBS)
	test -x $(BUILD_ALONE)/pelloran && test -x $(BUILD_ALONE)/pelloran-replay
	test ! -e $(BUILD_ALONE)/replay_test && test ! -e $(BUILD_ALONE)/pelloran_bench

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	bash scripts/uninstall $(BUILD) $(PREFIX)

# The binary Debian package, built from the release tarball in a scratch folder; its path is
# the last line.
deb: deb-deps
	@bash scripts/deb $(BUILD)

# The release tarball of every tracked file, pelloran-VERSION.tar.gz; its path is the last line.
dist:
	@bash scripts/dist $(BUILD)

soak: test-deps configure
	cmake --build $(BUILD) -j $(JOBS)
	bash scripts/soak

fuzz: test-deps
	bash scripts/fuzz --long

# The figures each bench prints are written into docs/benchmarks.md, their one place.
bench: test-deps configure
	cmake --build $(BUILD) -j $(JOBS)
	python3 scripts/bench-figures native -- bash scripts/bench-table $(BUILD)
	@JOBS=$(JOBS) bash scripts/windows-build $(BUILD_WINDOWS) >/dev/null
	python3 scripts/bench-figures windows -- bash scripts/windows-bench $(BUILD) $(BUILD_WINDOWS)/game
	@JOBS=$(JOBS) bash scripts/web-build $(BUILD_WEB) >/dev/null
	JOBS=$(JOBS) python3 scripts/bench-figures page -- bash scripts/web-bench $(BUILD) $(BUILD_WEB)

assets: test-deps configure
	cmake --build $(BUILD) --target pelloran-assets -j $(JOBS)
	$(BUILD)/pelloran-assets data

clean:
	rm -rf $(BUILD) $(BUILD_ALONE)
