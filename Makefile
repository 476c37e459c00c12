# Thin wrapper over CMake: `make` builds, `make run` starts Lymvex, `make test` runs every test,
# `make install` installs (PREFIX, DESTDIR), `make package` builds the Debian package.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# WERROR=ON makes every compiler warning an error (CI builds so).
WERROR ?= OFF
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps configure run test test-sanitize bench fuzz fuzz-long check install package clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@bash scripts/install-deps.sh

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLYMVEX_WERROR=$(WERROR) >/dev/null

run: deps all
	@if [ -x $(BUILD)/lymvex ]; then $(BUILD)/lymvex; \
	else echo "The interactive program is not built yet; run 'make test'."; fi

test: deps all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLYMVEX_SANITIZE=ON \
	  -DLYMVEX_WERROR=$(WERROR) >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	bash bench/run.sh $(BUILD)

# Installs the programs, their manual pages and the README under $(DESTDIR)$(PREFIX).
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Builds the Debian package into $(BUILD)/package.
package: all
	cd $(BUILD) && cpack -G DEB

fuzz:
	@bash scripts/install-deps.sh fuzz
	WERROR=$(WERROR) bash scripts/fuzz.sh

# Each target to ten million executions, or an hour where it is slower than that.
fuzz-long:
	@bash scripts/install-deps.sh fuzz
	WERROR=$(WERROR) FUZZ_RUNS=10000000 FUZZ_SECONDS=3600 bash scripts/fuzz.sh

# Every source as clang-format makes it, and every include pointing down the layers.
check: deps
	bash scripts/check-format.sh
	bash scripts/check-layers.sh

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) build-fuzz
