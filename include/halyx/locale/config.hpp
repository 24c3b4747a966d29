#ifndef HALYX_LOCALE_CONFIG_HPP
#define HALYX_LOCALE_CONFIG_HPP

// The library is built with hidden visibility; this marks what it exports.
#if defined(_WIN32)
#  if defined(HALYX_LOCALE_BUILDING)
#    define HALYX_LOCALE_API __declspec(dllexport)
#  else
#    define HALYX_LOCALE_API __declspec(dllimport)
#  endif
#else
#  define HALYX_LOCALE_API __attribute__((visibility("default")))
#endif

#endif
