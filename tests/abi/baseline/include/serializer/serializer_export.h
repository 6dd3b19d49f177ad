
/*
 * Supplies the serializer library's visibility and deprecation macros. The building and using
 * branches expand to the same attribute, so serializer_EXPORTS makes no difference to the result.
 */
#ifndef SERIALIZER_EXPORT_H
#define SERIALIZER_EXPORT_H

#ifdef SERIALIZER_STATIC_DEFINE
#  define SERIALIZER_EXPORT
#  define SERIALIZER_NO_EXPORT
#else
#  ifndef SERIALIZER_EXPORT
#    ifdef serializer_EXPORTS
        /* We are building this library */
#      define SERIALIZER_EXPORT __attribute__((visibility("default")))
#    else
        /* We are using this library */
#      define SERIALIZER_EXPORT __attribute__((visibility("default")))
#    endif
#  endif

#  ifndef SERIALIZER_NO_EXPORT
/* Hidden symbols can still be called from within the library, but other binaries cannot link to
   them. */
#    define SERIALIZER_NO_EXPORT __attribute__((visibility("hidden")))
#  endif
#endif

#ifndef SERIALIZER_DEPRECATED
#  define SERIALIZER_DEPRECATED __attribute__ ((__deprecated__))
#endif

#ifndef SERIALIZER_DEPRECATED_EXPORT
/* Expands where it is used, so it follows whichever definition of SERIALIZER_EXPORT was chosen
   above. */
#  define SERIALIZER_DEPRECATED_EXPORT SERIALIZER_EXPORT SERIALIZER_DEPRECATED
#endif

#ifndef SERIALIZER_DEPRECATED_NO_EXPORT
#  define SERIALIZER_DEPRECATED_NO_EXPORT SERIALIZER_NO_EXPORT SERIALIZER_DEPRECATED
#endif

#if 0 /* DEFINE_NO_DEPRECATED */
#  ifndef SERIALIZER_NO_DEPRECATED
#    define SERIALIZER_NO_DEPRECATED
#  endif
#endif

#endif /* SERIALIZER_EXPORT_H */
