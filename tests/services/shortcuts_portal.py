#!/usr/bin/python3
"""A desktop portal offering only global shortcuts, on the session bus it is started on.

Sessions and their bound shortcuts can be read through org.sorabi.Test.Bound ("session:id=
trigger,...;" per open session), and org.sorabi.Test.Press(id) sends Activated for every open
session that bound that id, as a desktop does when the user presses the key.
"""
import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

IFACE = "org.freedesktop.portal.GlobalShortcuts"
DESKTOP = "/org/freedesktop/portal/desktop"

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, response, results):
        pass

    def answer_soon(self, results):
        def send():
            self.Response(dbus.UInt32(0), dbus.Dictionary(results, signature="sv"))
            self.remove_from_connection()
            return False
        GLib.timeout_add(20, send)


class Session(dbus.service.Object):
    def __init__(self, portal, path):
        super().__init__(bus, path)
        self.portal = portal
        self.path = path

    @dbus.service.method("org.freedesktop.portal.Session")
    def Close(self):
        self.portal.sessions.pop(self.path, None)
        self.remove_from_connection()


def sender_part(sender):
    return sender[1:].replace(".", "_")


class Portal(dbus.service.Object):
    def __init__(self):
        super().__init__(bus, DESKTOP)
        self.sessions = {}

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss",
                         out_signature="v")
    def Get(self, interface, name):
        if interface == IFACE and name == "version":
            return dbus.UInt32(1)
        raise dbus.exceptions.DBusException(
            "no such property", name="org.freedesktop.DBus.Error.UnknownProperty")

    @dbus.service.method(IFACE, in_signature="a{sv}", out_signature="o",
                         sender_keyword="sender")
    def CreateSession(self, options, sender):
        part = sender_part(sender)
        request = "%s/request/%s/%s" % (DESKTOP, part, options["handle_token"])
        session = "%s/session/%s/%s" % (DESKTOP, part, options["session_handle_token"])
        self.sessions[session] = []
        Session(self, session)
        Request(bus, request).answer_soon({"session_handle": session})
        return dbus.ObjectPath(request)

    @dbus.service.method(IFACE, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent, options, sender):
        request = "%s/request/%s/%s" % (DESKTOP, sender_part(sender), options["handle_token"])
        if str(session) not in self.sessions:
            raise dbus.exceptions.DBusException("no such session")
        self.sessions[str(session)] = [
            (str(i), str(p.get("preferred_trigger", "")), str(p.get("description", "")))
            for i, p in shortcuts]
        Request(bus, request).answer_soon({})
        return dbus.ObjectPath(request)

    @dbus.service.signal(IFACE, signature="osta{sv}")
    def Activated(self, session, shortcut, timestamp, options):
        pass

    @dbus.service.method("org.sorabi.Test", out_signature="s")
    def Bound(self):
        return "".join("%s:%s;" % (s, ",".join("%s=%s" % (i, t) for i, t, _ in b))
                       for s, b in sorted(self.sessions.items()))

    @dbus.service.method("org.sorabi.Test", in_signature="s")
    def Press(self, shortcut):
        for session, bound in list(self.sessions.items()):
            if any(i == shortcut for i, _, _ in bound):
                self.Activated(dbus.ObjectPath(session), shortcut, dbus.UInt64(0),
                               dbus.Dictionary({}, signature="sv"))


portal = Portal()
name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
GLib.MainLoop().run()
