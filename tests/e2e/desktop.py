# SPDX-License-Identifier: MIT
# desktop.py -- screenshots and keys on KWin and GNOME Shell, which a test reaches only through their own D-Bus and Wayland interfaces
"""Run with Debian's own /usr/bin/python3 (python3-dbus), as the desktop's user, beside it:

  desktop.py kwin-shot OUT.ppm      the whole screen, by KWin's screenshot interface
  desktop.py kwin-keys 56+28        evdev key codes pressed together, by KWin's fake input
  desktop.py gnome-shot OUT.png     the whole screen, by GNOME Shell's screenshot interface
  desktop.py gnome-keys ffe9+ff0d   X key symbols (or kNN, evdev key codes) pressed together, by
                                    mutter's remote desktop
  desktop.py pointer KIND,FIFO,DONE a pointer of the test's own on sway (KIND sway, a virtual
                                    pointer), KWin (kwin, its fake input) or GNOME Shell (gnome,
                                    mutter's remote desktop over a screen cast, which needs
                                    PipeWire), moved by the lines of FIFO onto screen pixels
                                    (E2E_SCREEN=WxH, E2E_DESKTOP_SCALE=its scale)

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
CLICK = 0.1  # a button held as long as a player's click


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


class WaylandClient:
    """A bare Wayland client: the registry's globals by name, requests sent by hand."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"]))
        self.next_id = 2  # the display is 1, the registry 2: new ones follow without a gap
        self.globals = {}
        self.send(1, 1, struct.pack("<I", 2))  # wl_display.get_registry, as object 2
        for obj, opcode, body in self.round_trip():
            if obj == 2 and opcode == 0:  # wl_registry.global
                n, length = struct.unpack_from("<II", body)
                self.globals[body[8:8 + length - 1].decode()] = n

    def send(self, obj, opcode, payload=b""):
        self.sock.sendall(struct.pack("<II", obj, (8 + len(payload)) << 16 | opcode) + payload)

    def round_trip(self):
        """wl_display.sync: every request before it has been handled once its callback comes."""
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))
        data = b""
        while True:
            chunk = self.sock.recv(65536)
            if not chunk:
                sys.exit("desktop.py: the desktop closed its Wayland connection")
            data += chunk
            while len(data) >= 8:
                obj, word = struct.unpack_from("<II", data)
                size = word >> 16
                if len(data) < size:
                    break
                yield obj, word & 0xFFFF, data[8:size]
                data = data[size:]
                if obj == callback:
                    return

    def settle(self):
        for _ in self.round_trip():
            pass

    def new_id(self):
        self.next_id += 1
        return self.next_id

    def bind(self, interface, version):
        if interface not in self.globals:
            sys.exit(f"desktop.py: the desktop offers no {interface}")
        obj = self.new_id()
        self.send(2, 0, struct.pack("<I", self.globals[interface]) + wayland_string(interface) +
                  struct.pack("<II", version, obj))  # wl_registry.bind
        return obj


def kwin_fake_input():
    """KWin's fake input, bound and introduced; it asks nothing more with
    KWIN_WAYLAND_NO_PERMISSION_CHECKS=1."""
    client = WaylandClient()
    if "org_kde_kwin_fake_input" not in client.globals:
        sys.exit("desktop.py: KWin offers no fake input (KWIN_WAYLAND_NO_PERMISSION_CHECKS=1?)")
    fake = client.bind("org_kde_kwin_fake_input", 4)
    client.send(fake, 0, wayland_string("pelloran tests") + wayland_string("input for a test"))
    return client, fake


def kwin_keys(codes):
    client, fake = kwin_fake_input()
    for code in codes:
        client.send(fake, 10, struct.pack("<II", code, 1))  # keyboard_key, pressed
        time.sleep(PAUSE)
    for code in reversed(codes):
        client.send(fake, 10, struct.pack("<II", code, 0))
        time.sleep(PAUSE)
    client.settle()


def fixed(value):
    return struct.pack("<i", round(value * 256))


BTN_LEFT = 0x110


class KwinPointer:
    def __init__(self):
        self.client, self.fake = kwin_fake_input()
        self.client.settle()

    def point(self, x, y, click):
        # In the desktop's units: a scaled output has fewer of them than pixels.
        scale = float(os.environ.get("E2E_DESKTOP_SCALE", "1"))
        self.client.send(self.fake, 9, fixed(x / scale) + fixed(y / scale))  # motion_absolute
        for state in (1, 0) if click else ():
            time.sleep(CLICK)
            self.client.send(self.fake, 2, struct.pack("<II", BTN_LEFT, state))  # button
        self.client.settle()


class SwayPointer:
    """A virtual pointer of wlroots' protocol, placed over a layout of w x h, its one output's
    pixels."""

    def __init__(self, width, height):
        self.client = WaylandClient()
        self.extent = (width, height)
        manager = self.client.bind("zwlr_virtual_pointer_manager_v1", 1)
        self.pointer = self.client.new_id()
        self.client.send(manager, 0, struct.pack("<II", 0, self.pointer))  # no seat: the default
        self.client.settle()

    def point(self, x, y, click):
        ms = int(time.monotonic() * 1000) & 0xFFFFFFFF
        c = self.client
        c.send(self.pointer, 1, struct.pack("<IIIII", ms, int(x), int(y), *self.extent))
        c.send(self.pointer, 4)  # frame
        for state in (1, 0) if click else ():
            time.sleep(CLICK)
            c.send(self.pointer, 2, struct.pack("<III", ms, BTN_LEFT, state))
            c.send(self.pointer, 4)
        c.settle()


class GnomePointer:
    """Mutter's remote desktop gives absolute motion on a screen cast's stream: the primary
    monitor's, whose coordinates are the desktop's own there. The session (and its pointer) lasts
    as long as this does."""

    def __init__(self):
        bus = dbus.SessionBus()
        desk = bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
        path = desk.CreateSession(dbus_interface="org.gnome.Mutter.RemoteDesktop")
        remote = bus.get_object("org.gnome.Mutter.RemoteDesktop", path)
        self.session = dbus.Interface(remote, "org.gnome.Mutter.RemoteDesktop.Session")
        session_id = remote.Get("org.gnome.Mutter.RemoteDesktop.Session", "SessionId",
                                dbus_interface="org.freedesktop.DBus.Properties")
        cast = bus.get_object("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast")
        cast_path = cast.CreateSession({"remote-desktop-session-id": session_id},
                                       dbus_interface="org.gnome.Mutter.ScreenCast")
        cast_session = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", cast_path),
                                      "org.gnome.Mutter.ScreenCast.Session")
        self.stream = cast_session.RecordMonitor("", {})
        self.session.Start()
        time.sleep(0.5)

    def point(self, x, y, click):
        self.session.NotifyPointerMotionAbsolute(self.stream, dbus.Double(x), dbus.Double(y))
        for pressed in (True, False) if click else ():
            time.sleep(CLICK)
            self.session.NotifyPointerButton(dbus.Int32(BTN_LEFT), pressed)
        time.sleep(0.1)


def serve_pointer(kind, fifo, done):
    """The pointer device stays while this runs: a desktop whose seat has no pointer tells a
    window nothing of it, and one that loses its pointer forgets where it was. Each line
    "X Y" or "X Y click" read from fifo moves it onto the screen's pixel (X, Y); done then holds
    the count of lines done."""
    if kind == "sway":
        width, height = (int(v) for v in os.environ["E2E_SCREEN"].split("x"))
        pointer = SwayPointer(width, height)
    else:
        pointer = {"kwin": KwinPointer, "gnome": GnomePointer}[kind]()
    count = 0

    def tell():
        with open(done + ".tmp", "w") as f:
            f.write(f"{count}\n")
        os.replace(done + ".tmp", done)

    tell()
    while True:
        with open(fifo) as lines:
            for line in lines:
                words = line.split()
                pointer.point(float(words[0]), float(words[1]), words[2:] == ["click"])
                count += 1
                tell()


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
    def press(key, down):
        # kNN: the evdev key code NN (mutter hands F11's key symbol to no window).
        if key.startswith("k"):
            session.NotifyKeyboardKeycode(dbus.UInt32(int(key[1:])), down)
        else:
            session.NotifyKeyboardKeysym(dbus.UInt32(int(key, 16)), down)
    for key in keysyms:
        press(key, True)
        time.sleep(PAUSE)
    for key in reversed(keysyms):
        press(key, False)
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
    elif what == "pointer":
        kind, fifo, done = arg.split(",")
        serve_pointer(kind, fifo, done)
    elif what == "gnome-shot":
        gnome_shot(arg)
    elif what == "gnome-keys":
        gnome_keys(arg.split("+"))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
