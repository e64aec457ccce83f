/* Tiny model: code, data, bss and stack share one 64 KiB segment. DOS puts
   the program segment prefix at offset 0 and loads the file at 0x100; the
   stack sits above the bss, and everything must end below 0x10000, because
   the compiled code addresses memory with 32-bit offsets, which real mode
   refuses past the segment's 64 KiB. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

SEGMENT_SIZE = 0x10000;
STACK_SIZE = DEFINED(STACK_SIZE) ? STACK_SIZE : 0x1000;

SECTIONS
{
    dos_psp = 0;
    psp_memory_top = 2;

    . = 0x100;
    .text : {
        KEEP(*(.text.start))
        *(.text .text.*)
    }
    .rodata : {
        *(.rodata .rodata.*)
    }
    .init_array : {
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array .ctors))
        __init_array_end = .;
    }
    .data : {
        *(.data .data.*)
    }
    __image_end = .;

    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        __bss_end = .;
    }
    .stack (NOLOAD) : ALIGN(16) {
        __stack_bottom = .;
        . += STACK_SIZE;
        __stack_top = .;
    }
    __stack_paragraphs = (__stack_top + 15) >> 4;

    /DISCARD/ : {
        *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array .fini_array.* .dtors)
    }
}

ASSERT(__stack_top < SEGMENT_SIZE, "code, data, bss and stack do not fit in the 64 KiB segment of a .COM program")
