# Links the libraries that Debian ships as static archives into the executables instead of
# loading them as shared objects at start: each shared object costs the dynamic loader a mapping,
# symbol look-ups and relocations, which for a one-page document used to be a third of the whole
# run. Included after the pkg_check_modules calls; it points their imported targets at the
# archives, so the components' CMake files stay as they are.
#
# Left shared: libzip and libfmt (no archive), and what libzip loads anyway (libcrypto, zlib,
# libbz2), p11-kit (no archive) and the C and C++ run-time libraries.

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

tessaro_archive(brotlicommon)
tessaro_archive(brotlidec tessaro::brotlicommon)
tessaro_archive(png16 z m)
tessaro_archive(freetype tessaro::png16 tessaro::brotlidec z)
tessaro_archive(expat)
tessaro_archive(fontconfig tessaro::freetype tessaro::expat)
tessaro_archive(pixman-1 m Threads::Threads)
tessaro_archive(cairo tessaro::pixman-1 tessaro::fontconfig tessaro::freetype tessaro::png16 z m
                Threads::Threads)
# cairo compresses every page's content and embedded font with zlib at its default level. A
# copy of its archive calls our own three functions instead (platform/zip/cairo_deflate.cpp),
# which compress each stream whole with libdeflate. The linker is told to take them in from
# the first archive that defines them, since tessaro_platform comes before cairo on the line.
# The same copy makes cairo's printf into its output streams weak, so that the definitions in
# pdf/cairo_printf.cpp, taken in the same way from tessaro_pdf, are the ones its callers reach.
# objcopy weakens cairo's references to them as well, which alone would take in neither
# definition; the --undefined takes in one in every link (cairo's where tessaro_pdf is absent).
get_target_property(cairo_archive tessaro::cairo IMPORTED_LOCATION)
set(cairo_renamed ${CMAKE_BINARY_DIR}/archives/libcairo.a)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/archives)
execute_process(
  COMMAND ${CMAKE_OBJCOPY}
          --redefine-sym deflateInit_=tessaro_cairo_deflateInit_
          --redefine-sym deflate=tessaro_cairo_deflate
          --redefine-sym deflateEnd=tessaro_cairo_deflateEnd
          --weaken-symbol=_cairo_output_stream_printf
          --weaken-symbol=_cairo_output_stream_vprintf
          ${cairo_archive} ${cairo_renamed}
  RESULT_VARIABLE objcopy_result)
if(NOT objcopy_result EQUAL 0)
  message(FATAL_ERROR "objcopy could not make ${cairo_renamed} from ${cairo_archive}")
endif()
# Made again whenever Debian's archive changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${cairo_archive})
set_target_properties(tessaro::cairo PROPERTIES
  IMPORTED_LOCATION ${cairo_renamed}
  INTERFACE_LINK_OPTIONS
    "LINKER:--undefined=tessaro_cairo_deflateInit_;LINKER:--undefined=_cairo_output_stream_vprintf")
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
tessaro_archive(icuuc tessaro::icudata ${CMAKE_DL_LIBS} Threads::Threads)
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
