# Thin wrapper over CMake: `make` builds, `make run` starts Lymvex, `make test` runs every test.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure run test test-sanitize bench fuzz clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@bash scripts/install-deps.sh

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

run: deps all
	@if [ -x $(BUILD)/lymvex ]; then $(BUILD)/lymvex; \
	else echo "The interactive program is not built yet; run 'make test'."; fi

test: deps all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLYMVEX_SANITIZE=ON >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	bash bench/run.sh $(BUILD)

fuzz:
	@bash scripts/install-deps.sh fuzz
	bash scripts/fuzz.sh

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) build-fuzz
