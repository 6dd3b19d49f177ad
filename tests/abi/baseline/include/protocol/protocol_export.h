
/*
 * Chooses the visibility attributes for the protocol library. Outside a static build, a
 * PROTOCOL_EXPORT or PROTOCOL_NO_EXPORT defined before inclusion is kept; a static build defines
 * both as empty.
 */
#ifndef PROTOCOL_EXPORT_H
#define PROTOCOL_EXPORT_H

#ifdef PROTOCOL_STATIC_DEFINE
#  define PROTOCOL_EXPORT
#  define PROTOCOL_NO_EXPORT
#else
#  ifndef PROTOCOL_EXPORT
#    ifdef protocol_EXPORTS
        /* We are building this library */
#      define PROTOCOL_EXPORT __attribute__((visibility("default")))
#    else
        /* We are using this library */
#      define PROTOCOL_EXPORT __attribute__((visibility("default")))
#    endif
#  endif

#  ifndef PROTOCOL_NO_EXPORT
#    define PROTOCOL_NO_EXPORT __attribute__((visibility("hidden")))
#  endif
#endif

#ifndef PROTOCOL_DEPRECATED
/* Makes the compiler warn where a marked declaration is used; it does not change the symbol's
   visibility. */
#  define PROTOCOL_DEPRECATED __attribute__ ((__deprecated__))
#endif

#ifndef PROTOCOL_DEPRECATED_EXPORT
#  define PROTOCOL_DEPRECATED_EXPORT PROTOCOL_EXPORT PROTOCOL_DEPRECATED
#endif

#ifndef PROTOCOL_DEPRECATED_NO_EXPORT
/* Combines hidden visibility with the warning, for internal declarations that are being phased
   out. */
#  define PROTOCOL_DEPRECATED_NO_EXPORT PROTOCOL_NO_EXPORT PROTOCOL_DEPRECATED
#endif

#if 0 /* DEFINE_NO_DEPRECATED */
#  ifndef PROTOCOL_NO_DEPRECATED
#    define PROTOCOL_NO_DEPRECATED
#  endif
#endif

#endif /* PROTOCOL_EXPORT_H */
