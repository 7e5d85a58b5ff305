# Links the libraries that Debian ships as static archives into the executables instead of
# loading them as shared objects at start: each shared object costs the dynamic loader a mapping,
# symbol look-ups and relocations, which for a one-page document used to be a third of the whole
# run. Included after the pkg_check_modules calls; it points their imported targets at the
# archives, so the components' CMake files stay as they are.
#
# Left shared: libzip (no archive) and what it loads anyway (libcrypto, zlib, libbz2), p11-kit
# (no archive) and the C library. fmt has no archive either: it is used header-only. The C++
# run-time is linked into the program alone (src/CMakeLists.txt).

# An imported archive tessaro::NAME for lib<NAME>.a, needing the libraries that follow (other
# tessaro:: archives, or plain names linked as shared objects).
function(tessaro_archive name)
  find_library(TESSARO_ARCHIVE_${name} NAMES lib${name}.a NO_CACHE)
  if(NOT TESSARO_ARCHIVE_${name})
    message(FATAL_ERROR "lib${name}.a not found: install its -dev package (scripts/setup.sh) "
                        "or configure with -DTESSARO_STATIC_ARCHIVES=OFF")
  endif()
  add_library(tessaro::${name} STATIC IMPORTED)
  set_target_properties(tessaro::${name} PROPERTIES
    IMPORTED_LOCATION ${TESSARO_ARCHIVE_${name}}
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

# Points tessaro::NAME at a copy of its archive made by objcopy with the arguments that follow,
# made again whenever Debian's archive changes.
function(tessaro_archive_copy name)
  get_target_property(original tessaro::${name} IMPORTED_LOCATION)
  set(copy ${CMAKE_BINARY_DIR}/archives/lib${name}.a)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/archives)
  execute_process(COMMAND ${CMAKE_OBJCOPY} ${ARGN} ${original} ${copy} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "objcopy could not make ${copy} from ${original}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${original})
  set_target_properties(tessaro::${name} PROPERTIES IMPORTED_LOCATION ${copy})
endfunction()

# cairo compresses every page's content and embedded font, and QPDF its object streams, with
# zlib at its default level. Copies of their archives call our own three functions instead
# (platform/zip/whole_stream_deflate.cpp), which compress each stream whole with libdeflate.
# The linker is told to take them in from the first archive that defines them, since
# tessaro_platform comes before cairo and QPDF on the line.
set(deflate_renames
  --redefine-sym deflateInit_=tessaro_deflateInit_
  --redefine-sym deflate=tessaro_deflate
  --redefine-sym deflateEnd=tessaro_deflateEnd)
set(deflate_link_option "LINKER:--undefined=tessaro_deflateInit_")

tessaro_archive(brotlicommon)
tessaro_archive(brotlidec tessaro::brotlicommon)
tessaro_archive(png16 z m)
tessaro_archive(freetype tessaro::png16 tessaro::brotlidec z)
tessaro_archive(expat)
tessaro_archive(fontconfig tessaro::freetype tessaro::expat)
tessaro_archive(pixman-1 m Threads::Threads)
tessaro_archive(cairo tessaro::pixman-1 tessaro::fontconfig tessaro::freetype tessaro::png16 z m
                Threads::Threads)
# The copy of cairo's archive also makes cairo's printf into its output streams weak, so that
# the definitions in pdf/cairo_printf.cpp, taken in from tessaro_pdf by an --undefined, are the
# ones its callers reach. objcopy weakens cairo's references to them as well, which alone would
# take in neither definition; the --undefined takes in one in every link (cairo's where
# tessaro_pdf is absent).
tessaro_archive_copy(cairo ${deflate_renames}
  --weaken-symbol=_cairo_output_stream_printf
  --weaken-symbol=_cairo_output_stream_vprintf)
set_target_properties(tessaro::cairo PROPERTIES INTERFACE_LINK_OPTIONS
  "${deflate_link_option};LINKER:--undefined=_cairo_output_stream_vprintf")
tessaro_archive(jpeg)
tessaro_archive(webp m Threads::Threads)
tessaro_archive(deflate)
tessaro_archive(zstd Threads::Threads)
tessaro_archive(lzma Threads::Threads)
tessaro_archive(jbig)
tessaro_archive(Lerc m)
tessaro_archive(tiff tessaro::webp tessaro::zstd tessaro::lzma tessaro::Lerc tessaro::jbig
                tessaro::jpeg tessaro::deflate z m)
tessaro_archive(gif)
tessaro_archive(icudata)
# ICU's data table: the items the program reads, when ICU's tools can cut it down.
include(cmake/icu_data.cmake)
get_target_property(icudata_archive tessaro::icudata IMPORTED_LOCATION)
tessaro_icu_data(${icudata_archive})
set(icu_data tessaro::icudata)
if(TESSARO_ICU_DATA_SOURCE)
  enable_language(ASM)
  add_library(tessaro_icu_data STATIC ${TESSARO_ICU_DATA_SOURCE})
  set(icu_data tessaro_icu_data)
endif()
tessaro_archive(icuuc ${icu_data} ${CMAKE_DL_LIBS} Threads::Threads)
tessaro_archive(icui18n tessaro::icuuc)
tessaro_archive(pugixml)
# QPDF's cryptography is GnuTLS, with its arithmetic and encoding libraries.
tessaro_archive(gmp)
tessaro_archive(nettle)
tessaro_archive(hogweed tessaro::nettle tessaro::gmp)
tessaro_archive(tasn1)
tessaro_archive(unistring)
tessaro_archive(idn2 tessaro::unistring)
tessaro_archive(gnutls tessaro::hogweed tessaro::nettle tessaro::gmp tessaro::tasn1 tessaro::idn2
                tessaro::unistring p11-kit)
tessaro_archive(qpdf tessaro::jpeg tessaro::gnutls z)
tessaro_archive_copy(qpdf ${deflate_renames})
set_target_properties(tessaro::qpdf PROPERTIES INTERFACE_LINK_OPTIONS ${deflate_link_option})

set_target_properties(PkgConfig::CAIRO PROPERTIES INTERFACE_LINK_LIBRARIES tessaro::cairo)
set_target_properties(PkgConfig::FREETYPE PROPERTIES INTERFACE_LINK_LIBRARIES tessaro::freetype)
set_target_properties(PkgConfig::QPDF PROPERTIES INTERFACE_LINK_LIBRARIES tessaro::qpdf)
set_target_properties(PkgConfig::IMAGES PROPERTIES INTERFACE_LINK_LIBRARIES
  "tessaro::png16;tessaro::jpeg;tessaro::tiff;tessaro::webp")
set_target_properties(PkgConfig::ICU PROPERTIES INTERFACE_LINK_LIBRARIES
  "tessaro::icui18n;tessaro::icuuc")
set_target_properties(PkgConfig::PUGIXML PROPERTIES INTERFACE_LINK_LIBRARIES tessaro::pugixml)
set_target_properties(PkgConfig::DEFLATE PROPERTIES INTERFACE_LINK_LIBRARIES tessaro::deflate)
set(GIF_LIBRARY tessaro::gif)

# fmt in its header-only form, since Debian ships it only as a shared object.
set_target_properties(PkgConfig::FMT PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1
  INTERFACE_LINK_LIBRARIES "")
