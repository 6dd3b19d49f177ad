
/*
 * Sets the symbol visibility of the datamodel library's declarations. Defining
 * DATAMODEL_STATIC_DEFINE empties both visibility macros; otherwise exported symbols get default
 * visibility, whether the library is being built or used.
 */
#ifndef DATAMODEL_EXPORT_H
#define DATAMODEL_EXPORT_H

#ifdef DATAMODEL_STATIC_DEFINE
#  define DATAMODEL_EXPORT
#  define DATAMODEL_NO_EXPORT
#else
#  ifndef DATAMODEL_EXPORT
#    ifdef datamodel_EXPORTS
        /* We are building this library */
#      define DATAMODEL_EXPORT __attribute__((visibility("default")))
#    else
        /* We are using this library */
#      define DATAMODEL_EXPORT __attribute__((visibility("default")))
#    endif
#  endif

#  ifndef DATAMODEL_NO_EXPORT
/* Keeps a symbol out of the shared library's dynamic symbol table, even when the build's default
   visibility would export it. */
#    define DATAMODEL_NO_EXPORT __attribute__((visibility("hidden")))
#  endif
#endif

#ifndef DATAMODEL_DEPRECATED
#  define DATAMODEL_DEPRECATED __attribute__ ((__deprecated__))
#endif

#ifndef DATAMODEL_DEPRECATED_EXPORT
/* In a static build only the deprecation attribute remains, because the export macro is then
   empty. */
#  define DATAMODEL_DEPRECATED_EXPORT DATAMODEL_EXPORT DATAMODEL_DEPRECATED
#endif

#ifndef DATAMODEL_DEPRECATED_NO_EXPORT
#  define DATAMODEL_DEPRECATED_NO_EXPORT DATAMODEL_NO_EXPORT DATAMODEL_DEPRECATED
#endif

#if 0 /* DEFINE_NO_DEPRECATED */
#  ifndef DATAMODEL_NO_DEPRECATED
#    define DATAMODEL_NO_DEPRECATED
#  endif
#endif

#endif /* DATAMODEL_EXPORT_H */
