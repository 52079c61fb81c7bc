# SPDX-License-Identifier: MIT
# desktop.py -- screenshots and keys on KWin and GNOME Shell, which a test reaches only through their own D-Bus and Wayland interfaces
"""Run with Debian's own /usr/bin/python3 (python3-dbus), as the desktop's user, beside it:

  desktop.py kwin-shot OUT.ppm      the whole screen, by KWin's screenshot interface
  desktop.py kwin-keys 56+28        evdev key codes pressed together, by KWin's fake input
  desktop.py gnome-shot OUT.png     the whole screen, by GNOME Shell's screenshot interface
  desktop.py gnome-keys ffe9+ff0d   X key symbols pressed together, by mutter's remote desktop

KWin must run with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 and KWIN_WAYLAND_NO_PERMISSION_CHECKS=1
(it offers both only to programs it knows otherwise); GNOME Shell takes screenshots only for the
screenshot tool's bus name, which this script takes."""
import os
import socket
import struct
import sys
import time

import dbus

PAUSE = 0.05


def kwin_shot(out):
    bus = dbus.SessionBus()
    shots = bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2")
    read, write = os.pipe()
    meta = shots.CaptureWorkspace({"native-resolution": True}, dbus.types.UnixFd(write),
                                  dbus_interface="org.kde.KWin.ScreenShot2")
    os.close(write)
    data = bytearray()
    while chunk := os.read(read, 1 << 20):
        data += chunk
    os.close(read)
    w, h, stride = int(meta["width"]), int(meta["height"]), int(meta["stride"])
    # Four bytes a pixel, blue first (QImage's 32-bit formats on a little-endian machine).
    rgb = bytearray(3 * w * h)
    for y in range(h):
        row = data[y * stride:y * stride + 4 * w]
        line = rgb[3 * w * y:3 * w * (y + 1)]
        line[0::3], line[1::3], line[2::3] = row[2::4], row[1::4], row[0::4]
        rgb[3 * w * y:3 * w * (y + 1)] = line
    with open(out, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h) + bytes(rgb))


def wayland_string(text):
    b = text.encode() + b"\0"
    return struct.pack("<I", len(b)) + b + b"\0" * (-len(b) % 4)


def kwin_keys(codes):
    """A bare Wayland client: the registry, the fake input bound, the keys down and up."""
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.connect(os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"]))

    def send(obj, opcode, payload=b""):
        sock.sendall(struct.pack("<II", obj, (8 + len(payload)) << 16 | opcode) + payload)

    def events_until(callback):
        data = b""
        while True:
            data += sock.recv(65536)
            while len(data) >= 8:
                obj, word = struct.unpack_from("<II", data)
                size = word >> 16
                if len(data) < size:
                    break
                yield obj, word & 0xFFFF, data[8:size]
                data = data[size:]
                if obj == callback:
                    return

    send(1, 1, struct.pack("<I", 2))  # wl_display.get_registry
    send(1, 0, struct.pack("<I", 3))  # wl_display.sync
    name = None
    for obj, opcode, body in events_until(3):
        if obj == 2 and opcode == 0:  # wl_registry.global
            n, length = struct.unpack_from("<II", body)
            if body[8:8 + length - 1] == b"org_kde_kwin_fake_input":
                name = n
    if name is None:
        sys.exit("desktop.py: KWin offers no fake input (KWIN_WAYLAND_NO_PERMISSION_CHECKS=1?)")
    send(2, 0, struct.pack("<I", name) + wayland_string("org_kde_kwin_fake_input") +
         struct.pack("<II", 4, 4))  # wl_registry.bind, version 4, as object 4
    send(4, 0, wayland_string("pelloran tests") + wayland_string("keys for a test"))
    for code in codes:
        send(4, 10, struct.pack("<II", code, 1))  # keyboard_key, pressed
        time.sleep(PAUSE)
    for code in reversed(codes):
        send(4, 10, struct.pack("<II", code, 0))
        time.sleep(PAUSE)
    send(1, 0, struct.pack("<I", 5))
    for _ in events_until(5):
        pass


def gnome_shot(out):
    bus = dbus.SessionBus()
    bus.request_name("org.gnome.Screenshot")
    shell = bus.get_object("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot")
    ok, _ = shell.Screenshot(False, False, out, dbus_interface="org.gnome.Shell.Screenshot")
    if not ok:
        sys.exit("desktop.py: GNOME Shell took no screenshot")


def gnome_keys(keysyms):
    bus = dbus.SessionBus()
    desk = bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
    path = desk.CreateSession(dbus_interface="org.gnome.Mutter.RemoteDesktop")
    session = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
                             "org.gnome.Mutter.RemoteDesktop.Session")
    session.Start()
    time.sleep(0.3)
    for sym in keysyms:
        session.NotifyKeyboardKeysym(dbus.UInt32(sym), True)
        time.sleep(PAUSE)
    for sym in reversed(keysyms):
        session.NotifyKeyboardKeysym(dbus.UInt32(sym), False)
        time.sleep(PAUSE)
    time.sleep(0.3)
    session.Stop()


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    what, arg = argv[1], argv[2]
    if what == "kwin-shot":
        kwin_shot(arg)
    elif what == "kwin-keys":
        kwin_keys([int(c) for c in arg.split("+")])
    elif what == "gnome-shot":
        gnome_shot(arg)
    elif what == "gnome-keys":
        gnome_keys([int(s, 16) for s in arg.split("+")])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
