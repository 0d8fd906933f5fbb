# The Debian package that `cpack` makes: the game as Debian installs games (/usr/games, setgid
# games, the players' shared folder /var/games/tessix), gzipped man pages, the copyright file, the
# changelog and a desktop entry for a terminal program. Its files are the install component
# "debian", which `cmake --install` leaves out; that keeps installing to a prefix as it was.
set(TESSIX_MAINTAINER "TESSIX developers <developers@tessix.org>" CACHE STRING
    "The package's maintainer, name and address")
set(TESSIX_PACKAGE_GAMES_DIR /var/games/tessix)
set(deb_dir ${CMAKE_CURRENT_BINARY_DIR}/debian)
set(deb_src ${PROJECT_SOURCE_DIR}/packaging/debian)

# The packaged game knows the shared folder and where the package puts the manual.
tessix_game_program(tessix-packaged ${TESSIX_PACKAGE_GAMES_DIR} /usr/share/doc/tessix/MANUAL.DOC)
set_target_properties(tessix-packaged PROPERTIES OUTPUT_NAME tessix
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/debian)

string(TIMESTAMP TESSIX_CHANGELOG_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
foreach(file copyright changelog postinst postrm)
    configure_file(${deb_src}/${file}.in ${deb_dir}/${file} @ONLY)
endforeach()
file(CHMOD ${deb_dir}/postinst ${deb_dir}/postrm PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Compressed as Debian wants them: gzip -9n, so that the bytes do not depend on the moment.
set(deb_gzipped)
foreach(file man/tessix.6 man/tessix-archive.6 debian/changelog)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${deb_dir}/${name}.gz
                       COMMAND gzip -9n -c ${CMAKE_CURRENT_BINARY_DIR}/${file} > ${deb_dir}/${name}.gz
                       DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${file} VERBATIM)
    list(APPEND deb_gzipped ${deb_dir}/${name}.gz)
endforeach()
add_custom_target(tessix-deb-files ALL DEPENDS ${deb_gzipped})

install(TARGETS tessix-packaged tessix-archive RUNTIME DESTINATION games COMPONENT debian
        EXCLUDE_FROM_ALL)
install(FILES ${deb_dir}/tessix.6.gz ${deb_dir}/tessix-archive.6.gz DESTINATION share/man/man6
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES MANUAL.DOC ${deb_dir}/copyright ${deb_dir}/changelog.gz
        DESTINATION share/doc/tessix COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${deb_src}/tessix.desktop DESTINATION share/applications
        COMPONENT debian EXCLUDE_FROM_ALL)
# The games folder is the package's, root's and closed to the group, so that dpkg knows it; its
# files are the postinst's.
install(DIRECTORY DESTINATION ${TESSIX_PACKAGE_GAMES_DIR} COMPONENT debian EXCLUDE_FROM_ALL
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE)

# Its dependencies are the libraries the programs link (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessix)
set(CPACK_PACKAGE_VENDOR "TESSIX")
set(CPACK_PACKAGE_CONTACT "${TESSIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sliding-tile puzzle for an 80 x 25 colour text screen")
set(CPACK_PACKAGE_DESCRIPTION "TESSIX CHALLENGE: slide the tiles into their places, with music
 and tones. Practice puzzles of sizes 3 to 6, the LETTRIKA letters puzzle, and
 challenge puzzles of sizes 4, 5 and 6 with a top-ten table each, which all the
 players of a machine share.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TESSIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${deb_dir}/postinst ${deb_dir}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
