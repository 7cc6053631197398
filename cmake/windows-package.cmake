# The players' packages of the cross build (make windows-package), named with the project's
# version: a portable zip and an NSIS installer of volkrane.exe, the DLLs its imports lead to
# (looked up in the folders wine-run uses), a read-me and the licence texts, by
# scripts/windows-package.sh. The tests install and run both (tests/windows_package.sh).
set(VOLKRANE_PACKAGE_NAME volkrane-${PROJECT_VERSION}-windows-x64)
set(VOLKRANE_PACKAGE_COMMAND ${CMAKE_SOURCE_DIR}/scripts/windows-package.sh ${CMAKE_BINARY_DIR}
  ${PROJECT_VERSION} $<TARGET_FILE:volkrane> ${VOLKRANE_WINDOWS_PREFIX} ${VOLKRANE_DLL_DIRS})
add_custom_target(windows-package COMMAND ${VOLKRANE_PACKAGE_COMMAND} USES_TERMINAL
  COMMENT "Packing ${VOLKRANE_PACKAGE_NAME}.zip and ${VOLKRANE_PACKAGE_NAME}-setup.exe")
add_dependencies(windows-package volkrane)
