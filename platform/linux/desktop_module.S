/* The desktop module (tilescribe_desktop.so), carried byte for byte in the
   executable so that the program stays one file that can be copied anywhere. */
    .section .rodata
    .global ts_desktop_module_begin
    .global ts_desktop_module_end
    .balign 16
ts_desktop_module_begin:
    .incbin "tilescribe_desktop.so"
ts_desktop_module_end:

    .section .note.GNU-stack,"",@progbits
