# Front door: make run, make test, make build, make bench, make assets.
BUILD    ?= build
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps test-deps configure build run test soak fuzz bench assets clean

all: build

deps:
	@bash scripts/install-deps

test-deps:
	@bash scripts/install-deps --test

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) --target pelloran -j $(JOBS)

run: build
	cd data && ../$(BUILD)/pelloran

test: test-deps configure
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@if [ -f scripts/test-sanitizers ]; then bash scripts/test-sanitizers; fi
	@if [ -f scripts/fuzz ]; then bash scripts/fuzz --short; fi

soak: test-deps configure
	cmake --build $(BUILD) -j $(JOBS)
	bash scripts/soak

fuzz: test-deps
	bash scripts/fuzz --long

bench: test-deps configure
	cmake --build $(BUILD) -j $(JOBS)
	bash scripts/bench-table $(BUILD)

assets: test-deps configure
	cmake --build $(BUILD) --target pelloran-assets -j $(JOBS)
	$(BUILD)/pelloran-assets data

clean:
	rm -rf $(BUILD)
