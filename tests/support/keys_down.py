"""Prints the keys the X server holds down (by name, one line), nothing when none is."""
import ctypes
import sys

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XQueryKeymap.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
x11.XKeycodeToKeysym.restype = ctypes.c_ulong
x11.XKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int]
x11.XKeysymToString.restype = ctypes.c_char_p
x11.XKeysymToString.argtypes = [ctypes.c_ulong]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no X display")
keymap = ctypes.create_string_buffer(32)
x11.XQueryKeymap(display, keymap)
held = []
for code in range(8, 256):
    if keymap.raw[code // 8] >> (code % 8) & 1:
        name = x11.XKeysymToString(x11.XKeycodeToKeysym(display, code, 0))
        held.append(name.decode() if name else str(code))
print(" ".join(held))
