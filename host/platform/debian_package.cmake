# Run by cpack once the files are staged and before it packs them (CPACK_PRE_BUILD_SCRIPTS): the
# package needs a maintainer who can be reached; it gets its Debian changelog, signed by them, and
# what it tells lintian of the one check that does not apply to it.
if(NOT CPACK_DEBIAN_PACKAGE_MAINTAINER MATCHES "^[^<>]*[^ <>] <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "The package has no maintainer: set VOLKRANE_MAINTAINER to \"Name <address>\" "
                      "(make package takes DEBFULLNAME and DEBEMAIL when it is not set).")
endif()

set(usr ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(docdir ${usr}/${CPACK_VOLKRANE_DOCDIR})
# The newest entry is the version packed: a new version needs its entry first.
set(version ${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
string(REPLACE "." "\\." version_re ${version})
file(STRINGS ${CPACK_VOLKRANE_CHANGELOG} newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^${CPACK_PACKAGE_NAME} \\(${version_re}\\) ")
  message(FATAL_ERROR "The changelog's newest entry is not ${version}: ${newest}")
endif()
set(MAINTAINER ${CPACK_DEBIAN_PACKAGE_MAINTAINER})
configure_file(${CPACK_VOLKRANE_CHANGELOG} ${docdir}/changelog.Debian @ONLY)
# Compressed as Debian wants it: the most, with no name or time stamp.
execute_process(COMMAND gzip -9nf ${docdir}/changelog.Debian COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CPACK_VOLKRANE_LINTIAN_OVERRIDES} ${usr}/share/lintian/overrides/${CPACK_PACKAGE_NAME} COPYONLY)
