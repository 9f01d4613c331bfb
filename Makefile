# The two commands of the README: `make demo` and `make test`.
BUILD ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# WERROR=1 (as CI runs) makes every compiler warning an error.
WERROR ?=
WERROR_FLAG = -DTILESCRIBE_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF)
# CMake says only what concerns the user: a part left out and why, warnings
# and errors, not every check it makes.
CMAKE_QUIET = --log-level=NOTICE
# Nor does make announce every folder the build enters.
MAKEFLAGS += --no-print-directory

.PHONY: deps configure build tools test test-reproducible test-sanitize test-artwork-clang fuzz demo examples docs-pictures contact-sheet bench clean install package \
	deps-windows windows-configure windows windows-package test-windows lint format

# The Debian packages each command installs: what building and running the
# program needs, what making its package needs, or everything the tests use.
DEPS = build
package: DEPS = package
test test-reproducible test-sanitize test-artwork-clang test-windows fuzz lint bench docs-pictures contact-sheet contact-sheet-sprites: DEPS = test
# The tests and benchmarks are configured and built by the test targets
# alone; building the program never depends on what test libraries the
# machine happens to carry. The same build folder switches either way.
TESTING = OFF
test test-reproducible test-windows bench lint: TESTING = ON
deps:
	@scripts/install-deps.sh $(DEPS)

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DBUILD_TESTING=$(TESTING) $(WERROR_FLAG) $(CMAKE_QUIET)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The tools that the program's build does not run: artgen, mapgen and the sheets.
tools: build
	@cmake --build $(BUILD) -j $(JOBS) --target artgen mapgen contactsheet spritesheet

test: build
	@cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) -LE reproducible

# The Debian packages built a second time elsewhere and compared byte for
# byte with those `make test` built (built first here when there are none).
test-reproducible: build
	@cd $(BUILD) && ctest --output-on-failure --no-tests=error -L reproducible \
		$(if $(wildcard $(BUILD)/debian-packages/*.changes),-FS debian_packages)

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Tests labelled no-sanitize (those that cannot run under the sanitizers) are left out, and
# the packages' second build (reproducible), which builds no instrumented code.
SANITIZE_BUILD ?= build-sanitize
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILESCRIBE_SANITIZE=ON -DBUILD_TESTING=ON $(WERROR_FLAG) $(CMAKE_QUIET)
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) -LE 'no-sanitize|reproducible'

# artgen must paint the committed artwork whatever the compiler and build
# type: its regeneration tests in a Clang Debug build.
CLANG_BUILD ?= build-clang
test-artwork-clang: deps
	@CC=clang CXX=clang++ cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON $(WERROR_FLAG) $(CMAKE_QUIET)
	@cmake --build $(CLANG_BUILD) -j $(JOBS) --target test_artgen_sprites test_terrain_artwork
	@cd $(CLANG_BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) -R '^(ArtgenSprites|TerrainArtwork)[.]Regenerat'

# The libFuzzer harnesses of tests/fuzz (clang), each run for FUZZ_SECONDS.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILESCRIBE_FUZZ=ON $(WERROR_FLAG) $(CMAKE_QUIET)
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	@scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

demo: build
	@scripts/demo.sh $(BUILD)

# The program, its man page and documents under PREFIX (below DESTDIR when set).
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian packages (debian/): dpkg-buildpackage -us -uc on a copy of the
# working tree's files, then lintian; the .dsc, .deb and .changes files are
# left in $(BUILD)/package/. The build dependencies are debian/control's.
package: deps
	@changes=$$(scripts/make-package.sh $(BUILD)/package | tail -n 1) && lintian --fail-on error,warning "$$changes" \
		&& ls -1 $(BUILD)/package

# The example maps, made again by mapgen from examples/examples.txt.
examples: tools
	@scripts/make-examples.sh $(BUILD)

# The README's pictures of the medium example, with and without trees.
docs-pictures: build
	@scripts/docs-pictures.sh $(BUILD)

# Pictures of the terrain artwork to look at: every tile in its four
# orientations with its mini-map colour, and landscapes of mixed neighbours.
contact-sheet: tools
	@$(BUILD)/tools/contactsheet sheet assets $(BUILD)/contact-sheet-tiles.ppm
	@$(BUILD)/tools/contactsheet grid assets $(BUILD)/contact-sheet-landscapes.ppm
	@convert $(BUILD)/contact-sheet-tiles.ppm $(BUILD)/contact-sheet-tiles.png
	@convert $(BUILD)/contact-sheet-landscapes.ppm $(BUILD)/contact-sheet-landscapes.png
	@rm -f $(BUILD)/contact-sheet-tiles.ppm $(BUILD)/contact-sheet-landscapes.ppm
	@echo "wrote $(BUILD)/contact-sheet-tiles.png and $(BUILD)/contact-sheet-landscapes.png"

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target bench_all
	@bench/run_benchmarks.sh $(BUILD)
	@cmake --build $(BUILD) -j $(JOBS) --target mapgen
	@bench/batch_bench.sh $(BUILD)
	@scripts/install-deps.sh bench
	@bench/render_command_bench.sh $(BUILD)
	@bench/builds_bench.sh $(BUILD)
	@bench/tiles_bench.sh $(BUILD)
	@bench/gallery_bench.sh $(BUILD)
	@cmake --build $(BUILD) -j $(JOBS) --target mapgen
	@/usr/bin/python3 bench/python_bench.py $(BUILD)

# The Windows build: MinGW-w64 cross-compiles build-windows/tilescribe.exe,
# and its tests run under Wine, beside the Linux program for comparison.
WINDOWS_BUILD ?= build-windows
deps-windows:
	@scripts/install-deps.sh windows

# The build decodes and reduces the artwork with the Linux build's imagelist
# and reduceart. Its compile database is also what `make lint` checks
# platform/win32 with.
windows-configure: configure deps-windows
	@cmake --build $(BUILD) -j $(JOBS) --target imagelist reduceart viewernames
	@cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
		-DTILESCRIBE_HOST_BUILD=$(abspath $(BUILD)) -DBUILD_TESTING=$(TESTING) $(WERROR_FLAG) $(CMAKE_QUIET)

windows: windows-configure
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target tilescribe tilescribe-render tilescribe_library

# A zip of the executable, the README, the map format and the example maps.
windows-package: windows
	@scripts/windows-package.sh $(WINDOWS_BUILD)

test-windows: windows
	@cmake --build $(BUILD) -j $(JOBS) --target tilescribe tilescribe-render
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)

# The house style (clang-format) and the static checks (clang-tidy, over the
# build's compile database, and the Windows build's for platform/win32).
# `make format` applies the style.
CXX_SOURCES = $(shell git ls-files '*.cpp' '*.h')
# All run, and any failing fails the target.
lint: configure windows-configure
	@status=0; clang-format --dry-run -Werror $(CXX_SOURCES) || status=1; \
	run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet -extra-arg=-Wno-unknown-warning-option '/(app|library|render|map|image|assets|platform|tools|tests|bench)/.*[.]cpp$$' || status=1; \
	scripts/tidy-windows.sh $(WINDOWS_BUILD) $(JOBS) || status=1; \
	exit $$status

format:
	@clang-format -i $(CXX_SOURCES)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(CLANG_BUILD) $(WINDOWS_BUILD)

# All 259 sprites over grass at 1:1, numbered, and a wood placed by the
# object sprite table: build/contact-sheet-sprites.png, build/forest-sprites.png.
.PHONY: contact-sheet-sprites
contact-sheet-sprites: tools
	@$(BUILD)/tools/spritesheet sheet assets/ilTrees.imagelist $(BUILD)/contact-sheet-sprites.bmp
	@convert $(BUILD)/contact-sheet-sprites.bmp $(BUILD)/contact-sheet-sprites.png
	@$(BUILD)/tools/spritesheet forest assets/ilTrees.imagelist $(BUILD)/forest-sprites.bmp
	@convert $(BUILD)/forest-sprites.bmp $(BUILD)/forest-sprites.png
	@echo "$(BUILD)/contact-sheet-sprites.png $(BUILD)/forest-sprites.png"
