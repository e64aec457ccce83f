// Start-up of a tiny-model .COM program. DOS loads the image at offset 0x100
// of one segment, right after the program segment prefix, with CS, DS, ES and
// SS all holding that segment. The compiled code addresses memory with 32-bit
// registers whose upper halves must stay zero, so the stack pointer is set as
// a whole here, to the top of the stack the linker script reserves.
    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    cld
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es

    // The segment just past the memory DOS gave us is in the PSP at offset 2;
    // code, data and stack need __stack_paragraphs from our segment on.
    movw psp_memory_top, %bx
    subw %ax, %bx
    cmpw $__stack_paragraphs, %bx
    jb not_enough_memory

    cli
    movw %ax, %ss
    movl $__stack_top, %esp
    sti
    xorl %ebp, %ebp

    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb

    // Constructors of static objects, if the program has any. ESI is kept
    // across calls by the compiled code.
    movl $__init_array_start, %esi
1:  cmpl $__init_array_end, %esi
    jae 2f
    calll *(%esi)
    addl $4, %esi
    jmp 1b
2:
    calll dos_start

// "Out of Memory." is exit code 9 on the program's exit-code page.
not_enough_memory:
    movb $0x09, %ah
    movw $not_enough_memory_text, %dx
    int $0x21
    movw $0x4C09, %ax
    int $0x21

    .section .rodata.start, "a"
not_enough_memory_text:
    .ascii "Not enough memory.\r\n$"

    .section .note.GNU-stack, "", @progbits
