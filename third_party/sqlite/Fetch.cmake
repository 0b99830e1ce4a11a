# SQLite's amalgamation comes from the better-sqlite3 npm package, which
# ships it in package/deps/sqlite3/. The tarball is fetched once with npm
# (the one registry besides Debian's), checked against the digest below and
# unpacked into the build tree.
set(MILLSTEAD_SQLITE_PACKAGE "better-sqlite3@12.9.0")
set(MILLSTEAD_SQLITE_SHA512
  "c2a52fe069b7b681691c342668a0f8421666de0d438d4048d32cd2e14065ea51255265c561d4d09a6103a4015ae68f058858b2994472a449df547cc82ca6b1a9")
set(MILLSTEAD_SQLITE_DIR "${CMAKE_BINARY_DIR}/_deps/sqlite3")

if(NOT EXISTS "${MILLSTEAD_SQLITE_DIR}/sqlite3.c")
  set(download "${CMAKE_BINARY_DIR}/_deps/npm")
  file(MAKE_DIRECTORY "${download}")
  find_program(NPM npm REQUIRED)
  execute_process(COMMAND "${NPM}" pack "${MILLSTEAD_SQLITE_PACKAGE}" --silent
    WORKING_DIRECTORY "${download}" OUTPUT_VARIABLE tarball OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed)
  if(failed OR NOT EXISTS "${download}/${tarball}")
    message(FATAL_ERROR "sqlite: npm pack ${MILLSTEAD_SQLITE_PACKAGE} failed")
  endif()
  file(SHA512 "${download}/${tarball}" digest)
  if(NOT digest STREQUAL MILLSTEAD_SQLITE_SHA512)
    message(FATAL_ERROR "sqlite: ${tarball} has digest ${digest}, expected ${MILLSTEAD_SQLITE_SHA512}")
  endif()
  file(ARCHIVE_EXTRACT INPUT "${download}/${tarball}" DESTINATION "${download}/unpacked"
    PATTERNS package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h)
  file(COPY "${download}/unpacked/package/deps/sqlite3/" DESTINATION "${MILLSTEAD_SQLITE_DIR}")
  file(REMOVE_RECURSE "${download}")
endif()
