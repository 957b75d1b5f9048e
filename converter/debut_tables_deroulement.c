/* Marks the start of the library's unwind tables (its .eh_frame section): linked first, this object's
 * contribution to that section comes before every other one that can unwind. */
__asm__(".section .eh_frame,\"dr\"\n"
        ".globl _DebutTablesDeroulement\n"
        "_DebutTablesDeroulement:\n"
        ".text\n");
