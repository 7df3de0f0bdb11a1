# What makes a cold build cheap without changing what is built: the compiler cache shared by every
# clone on the machine, batched (unity) compilation, and the faster linker.

# The cache sees paths relative to the top of the tree, so that a fresh clone in another folder
# (a CI run) reuses what a developer's build compiled. Debug information then keeps the first
# clone's folder, which is harmless for the test build.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(launcher "${CMAKE_COMMAND}" -E env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
               "${CCACHE_PROGRAM}")
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# Qt's test library would name each test program's source and build folders on its command lines;
# the tests never look for data through them (tests/support/TestPaths.h does that).
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)

# Sanitized, unoptimised objects spend most of their time compiling the same inline code of Qt, the
# standard library and GoogleTest once per file; a batch compiles it once. Sources that cannot
# share a batch say so with SKIP_UNITY_BUILD_INCLUSION.
if(ZELTA_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
  # Inside a batch every source is an included file, and GCC warns of its file-local types as it
  # would of a header's.
  add_compile_options(-Wno-subobject-linkage)
  # A batch includes its sources by absolute path: __FILE__ (in every test assertion) and the
  # debug information name them from the top of the tree instead, as the cache needs.
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")
endif()

# lld links the sanitized test programs several times faster than the default linker.
find_program(LLD_PROGRAM ld.lld)
if(LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()
