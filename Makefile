# Thin wrapper over CMake: `make` builds, `make run` starts Lymvex, `make test` runs every test,
# `make install` installs (PREFIX, DESTDIR), `make uninstall` removes it again, `make package`
# builds the Debian package.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
THREAD_BUILD ?= build-thread
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# WERROR=ON makes every compiler warning an error (CI builds so).
WERROR ?= OFF
PREFIX ?= /usr/local
DESTDIR ?=

# The sub-makes of CMake's build say nothing of the folders they enter.
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure programs run test test-sanitize test-thread bench fuzz fuzz-long check install \
	uninstall package clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@bash scripts/install-deps.sh

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLYMVEX_WERROR=$(WERROR) >/dev/null

# Only what is installed: the programs, their manual pages and documents, not the tests.
programs: configure
	cmake --build $(BUILD) -j $(JOBS) --target programs

run: deps programs
	@if [ -x $(BUILD)/lymvex ]; then $(BUILD)/lymvex; \
	else echo "The interactive program is not built yet; run 'make test'."; fi

test: deps all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLYMVEX_SANITIZE=ON \
	  -DLYMVEX_WERROR=$(WERROR) >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

# The library's tests under ThreadSanitizer: documents made in several threads at once.
test-thread: deps
	@cmake -S . -B $(THREAD_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLYMVEX_TSAN=ON \
	  -DLYMVEX_WERROR=$(WERROR) >/dev/null
	cmake --build $(THREAD_BUILD) -j $(JOBS) --target test_library
	TSAN_OPTIONS=halt_on_error=1 $(THREAD_BUILD)/tests/test_library

bench: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	bash bench/run.sh $(BUILD)

# Installs the programs (stripped: the debugging information stays in $(BUILD)), their manual
# pages, the README, the licence and the examples under $(DESTDIR)$(PREFIX).
install: programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# Removes every file the last install put, as CMake listed them (without DESTDIR, which is
# given again), and Lymvex's own folders once empty.
uninstall:
	@manifest=$(BUILD)/install_manifest.txt; \
	if [ ! -f "$$manifest" ]; then echo "Nothing was installed from $(BUILD)."; exit 0; fi; \
	while IFS= read -r file || [ -n "$$file" ]; do \
	  file="$(DESTDIR)$$file"; rm -f -- "$$file"; dir=$$(dirname -- "$$file"); \
	  while case "$$dir" in */lymvex*) true;; *) false;; esac && rmdir -- "$$dir" 2>/dev/null; do \
	    dir=$$(dirname -- "$$dir"); \
	  done; \
	done <"$$manifest"; \
	rm -f -- "$$manifest"

# Builds the Debian package into $(BUILD)/package.
package: programs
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
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(THREAD_BUILD) build-fuzz
