/* The two carried files, linked in as read-only data straight from the files the build names:
   ZELTRIX_APP_IMAGE_FILE (the application) and ZELTRIX_PROFILE_DB_FILE (the starter database).
   The symbols are those declared in payload.h. */

#if !defined(ZELTRIX_APP_IMAGE_FILE) || !defined(ZELTRIX_PROFILE_DB_FILE)
#error "The build must define ZELTRIX_APP_IMAGE_FILE and ZELTRIX_PROFILE_DB_FILE."
#endif

/* C names carry the target's label prefix: none on x86_64 ELF and x86_64 PE/COFF. */
#define ZX_CAT2(a, b) a##b
#define ZX_CAT(a, b) ZX_CAT2(a, b)
#define ZX_SYM(name) ZX_CAT(__USER_LABEL_PREFIX__, name)

#if defined(_WIN32)
#define ZX_READ_ONLY_SECTION .section .rdata, "dr"
#define ZX_DATA_OBJECT(sym, length)
#elif defined(__ELF__)
#define ZX_READ_ONLY_SECTION .section .rodata
#define ZX_DATA_OBJECT(sym, length) .type sym, %object; .size sym, length
#else
#error "Only ELF and PE/COFF targets are supported here; see payload/README.md."
#endif

#define ZX_BLOB(name, file, offset, length)  \
    .globl ZX_SYM(name);                     \
    ZX_DATA_OBJECT(ZX_SYM(name), length);    \
    ZX_SYM(name):                            \
    .incbin file, offset, length

#define ZX_APP_PART(number, offset, length) \
    ZX_BLOB(kAppImagePart##number, ZELTRIX_APP_IMAGE_FILE, offset, length)

    ZX_READ_ONLY_SECTION

    ZX_APP_PART(1, 0, 1000000)
    ZX_APP_PART(2, 1000000, 1000000)
    ZX_APP_PART(3, 2000000, 1000000)
    ZX_APP_PART(4, 3000000, 1000000)
    ZX_APP_PART(5, 4000000, 1000000)
    ZX_APP_PART(6, 5000000, 1000000)
    ZX_APP_PART(7, 6000000, 1000000)
    ZX_APP_PART(8, 7000000, 1000000)
    ZX_APP_PART(9, 8000000, 1000000)
    ZX_APP_PART(10, 9000000, 666560)

    .globl ZX_SYM(kProfileDbImage)
    ZX_DATA_OBJECT(ZX_SYM(kProfileDbImage), .Lprofile_db_end - ZX_SYM(kProfileDbImage))
ZX_SYM(kProfileDbImage):
    .incbin ZELTRIX_PROFILE_DB_FILE
.Lprofile_db_end:

/* std::size_t kProfileDbImageSize, counted by the assembler from the file itself. */
    .balign __SIZEOF_SIZE_T__
    .globl ZX_SYM(kProfileDbImageSize)
    ZX_DATA_OBJECT(ZX_SYM(kProfileDbImageSize), __SIZEOF_SIZE_T__)
ZX_SYM(kProfileDbImageSize):
#if __SIZEOF_SIZE_T__ == 8
    .quad .Lprofile_db_end - ZX_SYM(kProfileDbImage)
#else
    .long .Lprofile_db_end - ZX_SYM(kProfileDbImage)
#endif

#if defined(__ELF__)
/* No executable stack wanted. */
    .section .note.GNU-stack, "", %progbits
#endif
