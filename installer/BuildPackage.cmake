# Makes one Windows Installer package of the program with wixl, the same bytes every time
# for the same program file, product and time stamp. Run as a script:
#
#   cmake -DPROGRAM=VelmarPanel.exe -DBUILD_DIR=windows-build -DOUT=pkg.msi
#         [-DVERSION=1.2.3] [-DEPOCH=seconds] [-DSOURCE_DIR=repo] -P BuildPackage.cmake
#
# BUILD_DIR is the configured Windows build the program comes from: it gives the build's
# architecture and the product's name, maker and version as the top CMakeLists.txt states
# them (VERSION overrides the version, for tests of upgrades). The time stamp is EPOCH, else
# SOURCE_DATE_EPOCH, else the time of SOURCE_DIR's last commit.
# Needs wixl and msibuild (Debian: wixl, msitools), touch, date and perl.
cmake_minimum_required(VERSION 3.25)

foreach(arg PROGRAM BUILD_DIR OUT)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "BuildPackage: ${arg} is not given")
  endif()
endforeach()
load_cache(${BUILD_DIR} READ_WITH_PREFIX build_ CMAKE_PROJECT_VERSION CMAKE_PROJECT_DESCRIPTION
           VELMAR_MANUFACTURER CMAKE_TOOLCHAIN_FILE)
set(name "${build_CMAKE_PROJECT_DESCRIPTION}")
set(manufacturer "${build_VELMAR_MANUFACTURER}")
if(NOT DEFINED VERSION)
  set(VERSION ${build_CMAKE_PROJECT_VERSION})
endif()
if(build_CMAKE_TOOLCHAIN_FILE MATCHES "x86_64")
  set(ARCH x64)
elseif(build_CMAKE_TOOLCHAIN_FILE MATCHES "i686")
  set(ARCH x86)
endif()
if(NOT name OR NOT manufacturer OR NOT VERSION OR NOT DEFINED ARCH)
  message(FATAL_ERROR "BuildPackage: ${BUILD_DIR} is no configured Windows build")
endif()
set(here ${CMAKE_CURRENT_LIST_DIR})
if(NOT DEFINED SOURCE_DIR)
  get_filename_component(SOURCE_DIR ${here} DIRECTORY)
endif()

if(NOT DEFINED EPOCH AND DEFINED ENV{SOURCE_DATE_EPOCH})
  set(EPOCH $ENV{SOURCE_DATE_EPOCH})
endif()
if(NOT DEFINED EPOCH)
  execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  RESULT_VARIABLE git_failed)
  if(git_failed OR NOT EPOCH MATCHES "^[0-9]+$")
    # The earliest time a cabinet can hold.
    set(EPOCH 315532800)
  endif()
endif()

find_program(WIXL wixl REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)
find_program(PERL perl REQUIRED)

# wixl takes its sources by names relative to the working directory, and the cabinet
# keeps each file's modification time: a folder of their own, with the time stamp on them.
set(stage ${OUT}.stage)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(COPY_FILE ${PROGRAM} ${stage}/VelmarPanel.exe)
file(COPY_FILE ${SOURCE_DIR}/resources/assets/velmar.ico ${stage}/VelmarPanel.ico)
execute_process(COMMAND touch -d @${EPOCH} ${stage}/VelmarPanel.exe ${stage}/VelmarPanel.ico
                COMMAND_ERROR_IS_FATAL ANY)

# The product code changes with every version and build, as a major upgrade needs; the
# package code with every different package. Both are name-based, so a rebuild of the same
# thing gets the same codes.
set(namespace 7D3B9C2E-5A41-4F8E-9B6D-0C2A8E4F1D35)
string(UUID product_code NAMESPACE ${namespace} NAME "product ${ARCH} ${VERSION}" TYPE SHA1 UPPER)
file(SHA256 ${PROGRAM} program_hash)
file(SHA256 ${here}/VelmarPanel.wxs source_hash)
string(UUID package_code NAMESPACE ${namespace}
       NAME "package ${ARCH} ${VERSION} ${EPOCH} ${program_hash} ${source_hash}" TYPE SHA1 UPPER)

file(REMOVE ${OUT})
# The clock, not CMake's TIMESTAMP, which answers SOURCE_DATE_EPOCH when that is set.
execute_process(COMMAND date +%s OUTPUT_VARIABLE started OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${WIXL} -a ${ARCH} -D Arch=${ARCH} -D Version=${VERSION}
          -D "ProductName=${name}" -D "Manufacturer=${manufacturer}"
          -D ProductCode=${product_code} -D ProgramFile=VelmarPanel.exe -D IconFile=VelmarPanel.ico
          -o ${OUT} ${here}/VelmarPanel.wxs
  WORKING_DIRECTORY ${stage} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date +%s OUTPUT_VARIABLE ended OUTPUT_STRIP_TRAILING_WHITESPACE)

# wixl gives every package a random package code and the current time; both are set here.
# The template names the platform as Windows Installer knows it: "Intel" is 32-bit x86, and
# a package that says "x86" is refused as one for an unknown platform.
if(ARCH STREQUAL x64)
  set(platform x64)
else()
  set(platform Intel)
endif()
execute_process(COMMAND ${MSIBUILD} ${OUT} -s "${name} ${VERSION} (${ARCH})" "${manufacturer}"
                        "${platform};1033" "{${package_code}}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PERL} ${here}/set-package-time.pl ${OUT} ${started} ${ended} ${EPOCH}
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${stage})
