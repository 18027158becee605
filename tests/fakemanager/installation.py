"""The installation the fake manager plays: walls, windows, presets, signals,
cameras, nodes, users, seats, matrix and central-control commands, kept in
memory as collections of records in their wire shape.

One mechanism for every domain:

- `KINDS` names each collection and the key of its records. A record is a
  dict exactly as the manager sends it in its replies (keys of the client's
  reply parsers), so a list reply is mostly a filtered copy of a collection.
- `@handles(code, sync=...)` registers the handler of one request code. A
  handler reads the request body, reads or changes collections and returns
  the reply's "data" (None: a reply without "data"); `Refused(res)` answers
  with that result. With `sync=True` a successful change is followed by the
  sync push 21000 {"syncType": code, "scrnID": ...} to every other link, as
  a manager tells the other clients what one of them changed (only the
  request codes the clients act on push); `NO_REPLY` codes change state and
  push but send no reply.

A later page extends the installation by adding records of a kind to the
demo file (or a new kind to `KINDS`) and a handler per request code.
"""

import collections
import copy
import ipaddress
import itertools

SYNC_PUSH = 21000
SINGLE_USER_REPLY = 10527
LOOP_SCENE_PUSH = 11547
REPLY_OFFSET = 10000

# Key of the records of each kind; "a.b" is a key inside a nested object.
KINDS = {
    "users": "basicInfo.userID",
    "screens": "scrnID",          # screen groups with their windows, guide lines and layout
    "scenes": "id",               # presets (field "scrnID" names their screen group)
    "sceneGroups": "groupID",     # preset groups (field "scrnID")
    "loops": "loopID",            # preset loops (field "scrnID")
    "osds": "osdID",              # screen OSD captions (field "scrnID")
    "backPics": "md5",            # background pictures (field "scrnID")
    "signalGroups": "groupID",
    "signals": "signalID",
    "signalOsds": "signalID",
    "cameras": "signalID",
    "nodes": "deviceID",
    "seats": "seatID",
    "matrixOutputs": "id",
    "matrixScenes": "sceneID",
    "audioMatrixScenes": "sceneID",
    "cmdGroups": "groupID",
    "commands": "cmdID",
    "avBindings": "videoEncoderID",
    "kvmBinds": "kvmID",
    "onvifDevices": "ip",         # cameras the manager reaches by ONVIF, found by a scan
}

# Record keys that carry a preview stream URL, per kind.
STREAM_KEYS = {
    "signals": ("streamUrl",),
    "cameras": ("mainStream", "subStream"),
    "onvifDevices": ("rtspUrl1", "rtspUrl2"),
}

# Requests the protocol never answers (window position, layers, lock, audio
# route, closing a clip preview).
NO_REPLY = (1524, 1525, 1526, 2502, 3009)

# Result codes the client tells apart.
SAME_NAME_CMD_GROUP = 0xD00000
SAME_NAME_CMD = 0xD00001
RESET_PASSWORD = "123456"

LOGIN_OK, LOGIN_NO_RIGHTS, LOGIN_PASSWORD_ERROR, LOGIN_USER_DISABLED = 0, 1, 2, 3
RIGHT_KEYS = ("scrnRights", "matrixRights", "centerCtrlRights", "ipcCtrlRights", "signalRights",
              "IPCRights", "scrnCtrlRights", "kvmCtrlRights", "permissionRights",
              "deviceStatusRights")

HANDLERS = {}


class Refused(Exception):
    """A request the manager refuses; `res` is the reply's result."""

    def __init__(self, res=-1, data=None):
        super().__init__(res)
        self.res = res
        self.data = data


def handles(*codes, sync=False):
    def register(func):
        for code in codes:
            HANDLERS[code] = (func, sync)
        return func
    return register


def as_id(value, default=0):
    """Ids arrive as JSON numbers; anything else counts as `default`."""
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        return default
    return int(value)


def key_of(record, path):
    value = record
    for part in path.split("."):
        value = value.get(part) if isinstance(value, dict) else None
    return as_id(value, None) if not isinstance(value, str) else value


class Collection:
    """Records of one kind, in insertion order, keyed by one field."""

    def __init__(self, key, records=()):
        self.key = key
        self.records = []
        # key -> position, a hint checked at every use: handlers may change
        # records in place, and a stale hint only costs a scan.
        self._at = {}
        for record in records:
            if isinstance(record, dict):
                self.put(record)

    def _find(self, key):
        n = self._at.get(key)
        if n is not None and n < len(self.records) and key_of(self.records[n], self.key) == key:
            return n
        self._at = {}
        found = None
        for n, record in enumerate(self.records):
            k = key_of(record, self.key)
            self._at.setdefault(k, n)
            if found is None and k == key:
                found = n
        return found

    def all(self, **match):
        return [r for r in self.records if all(r.get(k) == v for k, v in match.items())]

    def get(self, key):
        n = self._find(key)
        return None if n is None else self.records[n]

    def put(self, record):
        """Inserts the record or replaces the one with its key; returns it."""
        key = key_of(record, self.key)
        # A new key (the common case when a list is loaded) needs no scan
        # while the hints are complete.
        n = self._find(key) if key in self._at or len(self._at) != len(self.records) else None
        if n is not None:
            self.records[n] = record
            return record
        self._at[key] = len(self.records)
        self.records.append(record)
        return record

    def remove(self, key):
        before = len(self.records)
        self.records = [r for r in self.records if key_of(r, self.key) != key]
        self._at = {}
        return len(self.records) != before

    def remove_where(self, **match):
        before = len(self.records)
        self.records = [r for r in self.records
                        if not all(r.get(k) == v for k, v in match.items())]
        self._at = {}
        return before - len(self.records)


class Call:
    """One request being handled: its body, the link's user and the effects."""

    def __init__(self, code, body, user_id):
        self.code = code
        self.body = body if isinstance(body, dict) else {}
        self.user_id = user_id
        self.scrn_id = as_id(self.body.get("scrnID"))
        self.login_user = None       # user id a successful login binds to the link
        self.error = None            # why a malformed request was refused, for the log
        self.later = []              # (delayMs, step) the manager runs later, see loop_step
        self.awaits_pictures = []    # digests of the pictures the reply waits for, see set_osd
        self.user_pushes = []        # (userID, code, body) for the links of one user

    def id(self, key):
        return as_id(self.body.get(key))

    def text(self, key, default=""):
        value = self.body.get(key)
        return value if isinstance(value, str) else default

    def list(self, key):
        value = self.body.get(key)
        return value if isinstance(value, list) else []


class Installation:
    def __init__(self, state=None):
        state = state if isinstance(state, dict) else {}
        self.stream_base = str(state.get("streamBase", "rtsp://127.0.0.1:8554"))
        self.kinds = {name: Collection(key, copy.deepcopy(state.get(name, [])))
                      for name, key in KINDS.items()}
        self.ids = itertools.count(int(state.get("nextId", 900000)))
        self.loop_tick_ms = int(state.get("loopTickMs", 1000))  # one unit of a loop's speed
        self.running_loops = {}  # scrnID -> token of the loop running there
        self.pictures = collections.OrderedDict()  # md5 -> Base64 text of whole uploads

    # The kinds read as attributes: inst.screens, inst.users, ...
    def __getattr__(self, name):
        kinds = self.__dict__.get("kinds", {})
        if name in kinds:
            return kinds[name]
        raise AttributeError(name)

    def state(self, kind=None):
        if kind is not None:
            if kind not in self.kinds:
                raise KeyError(kind)
            return copy.deepcopy(self.kinds[kind].records)
        out = {name: copy.deepcopy(c.records) for name, c in self.kinds.items()}
        out["streamBase"] = self.stream_base
        return out

    @staticmethod
    def handles(code):
        return code in HANDLERS

    def new_id(self):
        return next(self.ids)

    def stream(self, url):
        """Stream URLs are stored as "${streamBase}/name" so one place moves them all."""
        if isinstance(url, str):
            return url.replace("${streamBase}", self.stream_base)
        return url

    def stream_urls(self):
        """The stream URLs of every input signal and camera, cameras a scan finds included, as the replies
        hand them out; each once, in the order of the records."""
        urls = []
        for kind, keys in STREAM_KEYS.items():
            for record in self.kinds[kind].records:
                for key in keys:
                    url = self.stream(record.get(key))
                    if isinstance(url, str) and url and url not in urls:
                        urls.append(url)
        return urls

    def handle(self, code, body, user_id=None):
        """Runs the handler of `code`: (reply body or None, call, sync pushes for the other links)."""
        func, sync = HANDLERS[code]
        call = Call(code, body, user_id)
        pushes = []
        try:
            data = func(self, call)
            reply = {"res": 0} if data is None else {"res": 0, "data": data}
            if sync:
                push = {"syncType": code}
                if call.scrn_id:
                    push["scrnID"] = call.scrn_id
                pushes.append({"res": 0, "data": push})
        except Refused as refused:
            reply = {"res": refused.res}
            if refused.data is not None:
                reply["data"] = refused.data
        except (AttributeError, KeyError, TypeError, ValueError) as exc:
            # A body of the wrong shape is refused like a device would, never fatal.
            call.error = "%s in %s" % (type(exc).__name__, func.__name__)  # never body values
            reply = {"res": -1}
            pushes = []
        if code in NO_REPLY:
            reply = None
        return reply, call, pushes

    # ------------------------------------------------------------ users

    def user_named(self, name):
        for user in self.users.records:
            if user.get("basicInfo", {}).get("username") == name:
                return user
        return None

    def profile(self, user):
        """A user as 10501/10527 carry it, with names beside the ids."""
        out = copy.deepcopy(user)
        for right in out.get("scrnRight", []):
            scrn = self.screens.get(as_id(right.get("scrnID")))
            right["scrnName"] = scrn.get("name", "") if scrn else ""
        for right in out.get("seatRight", []):
            seat = self.seats.get(as_id(right.get("seatID")))
            right["seatName"] = seat.get("seatName", "") if seat else ""
        for right in out.get("signalRight", []):
            signal = self.signals.get(as_id(right.get("signalID")))
            right["signalName"] = signal.get("signalName", "") if signal else ""
        return out

    def right_on(self, user_id, list_key, id_key, item_id, value_key="rights"):
        user = self.users.get(user_id)
        if user is None:
            return 0
        for right in user.get(list_key, []):
            if as_id(right.get(id_key)) == item_id:
                return right.get(value_key, 0)
        return 0

    def set_rights(self, user, rights):
        """Changes module rights of a user (a dict of the rights keys)."""
        module = user.setdefault("KorvaneResRights", {})
        for key, value in rights.items():
            if key in RIGHT_KEYS and isinstance(value, int) and not isinstance(value, bool):
                module[key] = value
            elif key == "loginRights" and isinstance(value, bool):
                module[key] = value
            else:
                raise ValueError("unknown right %r" % key)

    def single_user_push(self, call, user_id):
        user = self.users.get(user_id)
        if user is not None:
            call.user_pushes.append((user_id, SINGLE_USER_REPLY,
                                     {"res": 0, "data": self.profile(user)}))

    # ------------------------------------------------------------ lookups

    def screen(self, call, scrn_id=None):
        scrn = self.screens.get(call.scrn_id if scrn_id is None else scrn_id)
        if scrn is None:
            raise Refused()
        return scrn

    def window_of(self, wnd_id):
        for scrn in self.screens.records:
            for wnd in scrn.get("wndInfo", []):
                if as_id(wnd.get("wndID")) == wnd_id:
                    return scrn, wnd
        raise Refused()

    def screen_view(self, scrn, user_id):
        view = copy.deepcopy(scrn)
        view["rights"] = self.right_on(user_id, "scrnRight", "scrnID", as_id(scrn.get("scrnID")))
        return view

    def signal_view(self, signal, user_id):
        view = copy.deepcopy(signal)
        view["streamUrl"] = self.stream(view.get("streamUrl", ""))
        view["right"] = self.right_on(user_id, "signalRight", "signalID", as_id(signal.get("signalID")))
        return view

    def picture_arrived(self, md5, base64_text):
        """A picture upload came in whole: an announced background picture gets its bytes."""
        self.pictures[md5] = base64_text  # the announcement may come after the packets
        while len(self.pictures) > 16:
            self.pictures.popitem(last=False)
        pic = self.backPics.get(md5)
        if pic is not None:
            pic["buf"] = base64_text
        for osd in self.osds.records:
            if osd.get("backPicMD5") == md5:
                osd["backPic"] = base64_text

    def loop_step(self, scrn_id, loop_id, token, position, delay_ms):
        """A running loop: (delay, step); the step recalls the next preset of the loop and
        returns the frames for every link (11547) and the following (delay, step)."""
        def step():
            loop, scrn = self.loops.get(loop_id), self.screens.get(scrn_id)
            if self.running_loops.get(scrn_id) is not token or loop is None or scrn is None:
                return [], None
            scenes = [s for s in loop.get("sceneID", []) if self.scenes.get(s) is not None]
            if not scenes:
                return [], None
            scene = self.scenes.get(scenes[position % len(scenes)])
            scrn["wndInfo"] = copy.deepcopy(scene.get("wndInfo", []))
            scrn["splitLine"] = copy.deepcopy(scene.get("splitLine", []))
            note = {"res": 0, "data": {"scrnID": scrn_id, "loopID": loop_id, "sceneID": scene["id"]}}
            period_ms = max(1, int(loop.get("speed", 1))) * self.loop_tick_ms
            return [(LOOP_SCENE_PUSH, note)], self.loop_step(scrn_id, loop_id, token, position + 1, period_ms)
        return delay_ms, step

    def node_info(self, node):
        return {"id": node.get("deviceID"), "model": node.get("model", 0),
                "ip": node.get("deviceIP", ""), "name": node.get("name", "")}


WINDOW_KEYS = ("signalID", "x", "y", "w", "h", "index", "layer", "isLocked", "keepRatio",
               "isAudioOutput", "isSvep", "contrastLine")


def window_record(body):
    wnd = {"wndID": as_id(body.get("wndID"))}
    for key in WINDOW_KEYS:
        if key in body:
            wnd[key] = body[key]
    return wnd


def update_from(record, body, keys):
    for key in keys:
        if key in body:
            record[key] = body[key]


# ---------------------------------------------------------------- login and users

@handles(3001)
def login(inst, call):
    user = inst.user_named(call.text("username"))
    if user is None or user.get("basicInfo", {}).get("password") != call.text("password"):
        return {"loginStatus": LOGIN_PASSWORD_ERROR}
    basic = user["basicInfo"]
    if basic.get("state", 1) != 1:
        return {"loginStatus": LOGIN_USER_DISABLED}
    rights = user.get("KorvaneResRights", {})
    if rights.get("loginRights") is False:
        return {"loginStatus": LOGIN_NO_RIGHTS}
    call.login_user = basic.get("userID")
    return {"loginStatus": LOGIN_OK, "userID": basic.get("userID"), "role": basic.get("role", 3),
            "KorvaneResRights": copy.deepcopy(rights)}


@handles(501)
def all_users(inst, call):
    return [inst.profile(u) for u in inst.users.records]


@handles(527)
def single_user(inst, call):
    user = inst.users.get(call.id("userID"))
    if user is None:
        raise Refused()
    return inst.profile(user)


@handles(505)
def rights_catalogue(inst, call):
    return {
        "scrnRight": [{"scrnID": s["scrnID"], "scrnName": s.get("name", "")} for s in inst.screens.records],
        "seatRight": [{"seatID": s["seatID"], "seatName": s.get("seatName", "")} for s in inst.seats.records],
        "signalRight": [{"signalID": s["signalID"], "signalName": s.get("signalName", "")}
                        for s in inst.signals.records],
    }


@handles(506, sync=True)
def delete_users(inst, call):
    for user_id in call.list("userID"):
        inst.users.remove(as_id(user_id))


@handles(507)
def save_user_and_rights(inst, call):
    basic = call.body.get("basicInfo")
    if not isinstance(basic, dict) or not basic.get("username"):
        raise Refused()
    user_id = as_id(basic.get("userID"))
    other = inst.user_named(basic["username"])
    if other is not None and as_id(other["basicInfo"].get("userID")) != user_id:
        raise Refused()
    user = {k: copy.deepcopy(call.body[k]) for k in
            ("basicInfo", "KorvaneResRights", "KVMResRights", "AddDefaultRights",
             "scrnRight", "seatRight", "signalRight") if k in call.body}
    if not user_id:
        user["basicInfo"]["userID"] = user_id = inst.new_id()
    inst.users.put(user)
    inst.single_user_push(call, user_id)


@handles(508, sync=True)
def reset_passwords(inst, call):
    for user_id in call.list("userID"):
        user = inst.users.get(as_id(user_id))
        if user is not None:
            user["basicInfo"]["password"] = RESET_PASSWORD


@handles(509, sync=True)
def save_user(inst, call):
    basic = call.body.get("basicInfo")
    user = inst.users.get(as_id(basic.get("userID"))) if isinstance(basic, dict) else None
    if user is None:
        raise Refused()
    user["basicInfo"].update(copy.deepcopy(basic))
    inst.single_user_push(call, as_id(basic.get("userID")))


# ---------------------------------------------------------------- screen groups

@handles(1501, 1554)
def screen_list(inst, call):
    user_id = call.id("userID") or call.user_id
    return [inst.screen_view(s, user_id) for s in inst.screens.records]


@handles(1502)
def one_screen(inst, call):
    return inst.screen_view(inst.screen(call), call.id("userID") or call.user_id)


LAYOUT_KEYS = ("scrnType", "rowCount", "colCount", "horiSpace", "vertSpace", "backColor",
               "frameRate", "channelInfo")


@handles(1532)
def screen_layouts(inst, call):
    out = []
    for scrn in inst.screens.records:
        layout = {"scrnID": scrn["scrnID"], "scrnName": scrn.get("name", ""),
                  "scrnWidth": scrn.get("width", 0), "scrnHeight": scrn.get("height", 0)}
        layout.update({k: copy.deepcopy(scrn[k]) for k in LAYOUT_KEYS if k in scrn})
        out.append(layout)
    return out


@handles(1513, sync=True)
def create_save_screen(inst, call):
    name = call.text("scrnName")
    scrn_id = call.scrn_id
    for other in inst.screens.records:
        if other.get("name") == name and other["scrnID"] != scrn_id:
            raise Refused(0, data={"status": 1})  # the name is taken: nothing changed
    scrn = inst.screens.get(scrn_id) if scrn_id else None
    if scrn is None:
        scrn_id = call.scrn_id = scrn_id or inst.new_id()
        scrn = inst.screens.put({"scrnID": scrn_id, "wndInfo": [], "splitLine": []})
    scrn["name"] = name
    scrn["width"] = call.body.get("scrnWidth", scrn.get("width", 0))
    scrn["height"] = call.body.get("scrnHeight", scrn.get("height", 0))
    update_from(scrn, call.body, LAYOUT_KEYS)
    return {"status": 0}


@handles(1514, sync=True)
def delete_screen(inst, call):
    if not inst.screens.remove(call.scrn_id):
        raise Refused()
    for kind in ("scenes", "sceneGroups", "loops", "osds", "backPics"):
        inst.kinds[kind].remove_where(scrnID=call.scrn_id)


@handles(1533)
def screen_decoders(inst, call):
    out = []
    for channel in inst.screen(call).get("channelInfo", []):
        node = inst.nodes.get(as_id(channel.get("decoderID")))
        if node is None:
            continue
        out.append({"deviceInfo": dict(inst.node_info(node), mask="255.255.255.0",
                                       getway=node.get("gateway", ""), macAddr=node.get("mac", ""),
                                       mainVersion=1, majorVersion=2, minorVersion=0),
                    "advanceInfo": {"outputWidth": 1920, "outputHeight": 1080, "frameRate": 60,
                                    "usbEnable": 0, "deviceMode": node.get("deviceMode", 0),
                                    "audioOutput": 0}})
    return out


@handles(1536)
def screen_outputs(inst, call):
    scrn = inst.screen(call)
    outputs = [{"decoderID": c.get("decoderID"), "frameRate": scrn.get("frameRate", 6000) / 100.0,
                "x": int(c.get("x", 0)), "y": int(c.get("y", 0)),
                "w": int(c.get("w", 0)), "h": int(c.get("h", 0))}
               for c in scrn.get("channelInfo", [])]
    return {"scrnID": scrn["scrnID"], "outputInfo": outputs}


@handles(1548, 1549)
def output_test_or_mark(inst, call):
    scrn = inst.screen(call)
    if call.code == 1548:
        scrn["outputTest"] = bool(call.body.get("start"))
    else:
        scrn["outputMark"] = bool(call.body.get("show"))


@handles(1027)
def blackout(inst, call):
    node = inst.nodes.get(call.id("devID"))
    if node is None:
        raise Refused()
    node["blackOut"] = call.body.get("blackOut", 0)


# ---------------------------------------------------------------- windows

@handles(1515, sync=True)
def clear_screen(inst, call):
    inst.screen(call)["wndInfo"] = []


@handles(1522, sync=True)
def create_window(inst, call):
    scrn = inst.screen(call)
    wnd = window_record(call.body)
    if not wnd["wndID"]:
        wnd["wndID"] = inst.new_id()
    scrn.setdefault("wndInfo", []).append(wnd)
    return {"streamAudioURL": ""}


@handles(1523, sync=True)
def delete_window(inst, call):
    scrn = inst.screen(call)
    wnd_id = call.id("wndID")
    scrn["wndInfo"] = [w for w in scrn.get("wndInfo", []) if as_id(w.get("wndID")) != wnd_id]


@handles(1524, 1550, 1551, sync=True)
def change_window(inst, call):
    scrn, wnd = inst.window_of(call.id("wndID"))
    call.scrn_id = scrn["scrnID"]
    update_from(wnd, call.body, ("x", "y", "w", "h", "signalID", "keepRatio", "isSvep", "contrastLine"))


@handles(1555)
def window_video_enhancement(inst, call):
    change_window(inst, call)


@handles(1525, sync=True)
def window_layers(inst, call):
    scrn = inst.screen(call)
    layers = {as_id(item.get("wndID")): item.get("layer") for item in call.list("wndLayer")
              if isinstance(item, dict)}
    for wnd in scrn.get("wndInfo", []):
        if as_id(wnd.get("wndID")) in layers:
            wnd["layer"] = layers[as_id(wnd.get("wndID"))]


@handles(1526, sync=True)
def window_lock(inst, call):
    scrn, wnd = inst.window_of(call.id("wndID"))
    call.scrn_id = scrn["scrnID"]
    wnd["isLocked"] = bool(call.body.get("isLocked"))


@handles(3048)
def window_audio_output(inst, call):
    # Window 0 takes the audio output off every window of the screen group.
    scrn = inst.screen(call) if not call.id("wndID") else inst.window_of(call.id("wndID"))[0]
    for wnd in scrn.get("wndInfo", []):
        wnd["isAudioOutput"] = as_id(wnd.get("wndID")) == call.id("wndID")


@handles(1530)
def split_lines(inst, call):
    inst.screen(call)["splitLine"] = copy.deepcopy(call.list("splitLine"))


# ---------------------------------------------------------------- presets, groups, loops

@handles(1503)
def scene_list(inst, call):
    scrn_id = call.scrn_id
    groups = [{"groupID": g["groupID"], "name": g.get("name", ""), "sceneID": list(g.get("sceneID", []))}
              for g in inst.sceneGroups.all(scrnID=scrn_id)]
    scenes = [{k: copy.deepcopy(v) for k, v in s.items() if k != "scrnID"}
              for s in inst.scenes.all(scrnID=scrn_id)]
    return {"sceneGroupInfo": groups, "sceneInfo": scenes}


@handles(1505, sync=True)
def apply_scene(inst, call):
    scene = inst.scenes.get(call.id("sceneID"))
    if scene is None:
        raise Refused()
    scrn = inst.screen(call, scene.get("scrnID"))
    scrn["wndInfo"] = copy.deepcopy(scene.get("wndInfo", []))
    scrn["splitLine"] = copy.deepcopy(scene.get("splitLine", []))


@handles(1506, sync=True)
def save_scene(inst, call):
    inst.screen(call)
    scene_id = call.id("sceneID") or inst.new_id()
    inst.scenes.put({"id": scene_id, "scrnID": call.scrn_id, "name": call.text("name"),
                     "wndInfo": copy.deepcopy(call.list("wndInfo")),
                     "splitLine": copy.deepcopy(call.list("splitLine"))})


def scene_or_refuse(inst, call):
    scene = inst.scenes.get(call.id("sceneID"))
    if scene is None:
        raise Refused()
    call.scrn_id = scene.get("scrnID", 0)
    return scene


@handles(1508, sync=True)
def delete_scene(inst, call):
    scene = scene_or_refuse(inst, call)
    inst.scenes.remove(scene["id"])
    # Groups lose the preset; loops keep it: the client sends the loops back
    # without the ones that used it (1534), and a running loop skips it.
    for holder in inst.sceneGroups.records:
        holder["sceneID"] = [s for s in holder.get("sceneID", []) if s != scene["id"]]


@handles(1511, sync=True)
def rename_scene(inst, call):
    scene_or_refuse(inst, call)["name"] = call.text("name")


def scene_group(inst, call):
    group = inst.sceneGroups.get(call.id("groupID"))
    if group is None:
        raise Refused()
    return group


@handles(1531)
def create_scene_group(inst, call):
    inst.sceneGroups.put({"groupID": call.id("groupID") or inst.new_id(), "scrnID": call.scrn_id,
                          "name": call.text("name"), "sceneID": []})


@handles(1510)
def delete_scene_group(inst, call):
    if not inst.sceneGroups.remove(call.id("groupID")):
        raise Refused()


@handles(1512)
def rename_scene_group(inst, call):
    scene_group(inst, call)["name"] = call.text("name")


@handles(1507, 1545)
def scene_in_group(inst, call):
    group = scene_group(inst, call)
    scene_id = call.id("sceneID")
    members = [s for s in group.get("sceneID", []) if s != scene_id]
    if call.code == 1507:
        members.append(scene_id)
    group["sceneID"] = members


@handles(1504)
def loop_list(inst, call):
    return [{k: copy.deepcopy(v) for k, v in loop.items() if k != "scrnID"}
            for loop in inst.loops.all(scrnID=call.scrn_id)]


@handles(1534)
def set_loops(inst, call):
    inst.screen(call)
    inst.loops.remove_where(scrnID=call.scrn_id)
    for loop in call.list("sceneLoop"):
        if isinstance(loop, dict):
            inst.loops.put({"loopID": as_id(loop.get("loopID")) or inst.new_id(), "scrnID": call.scrn_id,
                            "name": loop.get("name", ""), "speed": loop.get("speed", 0),
                            "sceneID": [as_id(s) for s in loop.get("scene", [])]})


@handles(1509)
def delete_loop(inst, call):
    inst.loops.remove(call.id("loopID"))


@handles(1546, sync=True)
def start_stop_loop(inst, call):
    scrn = inst.screen(call)
    loop_id = call.id("loopID") if call.body.get("open") else 0
    if loop_id and inst.loops.get(loop_id) is None:
        raise Refused()
    scrn["loopID"] = loop_id
    inst.running_loops.pop(call.scrn_id, None)
    if loop_id:
        token = object()
        inst.running_loops[call.scrn_id] = token
        call.later.append(inst.loop_step(call.scrn_id, loop_id, token, 0, 0))


# ---------------------------------------------------------------- OSD and background pictures

@handles(1535)
def osd_list(inst, call):
    return {"scrnID": call.scrn_id,
            "osdInfo": [{"osdID": o["osdID"], "name": o.get("osdName", "")}
                        for o in inst.osds.all(scrnID=call.scrn_id)]}


@handles(1521)
def get_osd(inst, call):
    osd = inst.osds.get(call.id("osdID"))
    if osd is None:
        raise Refused()
    return dict(copy.deepcopy(osd), backPic=osd.get("backPic", ""))


@handles(1517)
def set_osd(inst, call):
    inst.screen(call)
    osd = copy.deepcopy(call.body)
    osd["osdID"] = call.id("osdID") or inst.new_id()
    # The request names its pictures (the rendered caption, the background) by
    # digest; their bytes follow as picture packets. The background is kept
    # for 1521; one already here (sent before, or the caption's own) stays.
    back_md5 = call.text("backPicMD5")
    before = inst.osds.get(osd["osdID"])
    if back_md5 in inst.pictures:
        osd["backPic"] = inst.pictures[back_md5]
    elif before is not None and back_md5 and before.get("backPicMD5") == back_md5:
        osd["backPic"] = before.get("backPic", "")
    else:
        osd["backPic"] = ""
    inst.osds.put(osd)
    # The client stops its upload when the answer comes: a manager answers
    # once it has the pictures.
    call.awaits_pictures = [md5 for md5 in (call.text("osdPicMD5"), back_md5) if md5]


@handles(1516)
def delete_osd(inst, call):
    if not inst.osds.remove(call.id("osdID")):
        raise Refused()
    scrn = inst.screens.get(call.scrn_id)
    if scrn is not None and as_id(scrn.get("curOSDID")) == call.id("osdID"):
        scrn["curOSDID"] = 0


@handles(1518, sync=True)
def apply_osd(inst, call):
    inst.screen(call)["curOSDID"] = call.id("osdID")


@handles(1537)
def osd_enable(inst, call):
    inst.screen(call)["osdEnable"] = bool(call.body.get("enable"))


@handles(1542)
def current_osd(inst, call):
    scrn = inst.screen(call)
    return {"scrnID": scrn["scrnID"], "osdID": scrn.get("curOSDID", 0),
            "enable": bool(scrn.get("osdEnable"))}


def picture_view(pic):
    return {"fileName": pic.get("fileName", ""), "md5": pic.get("md5", ""), "buf": pic.get("buf", ""),
            "showType": pic.get("showType", 0), "width": pic.get("width", 0),
            "height": pic.get("height", 0)}


@handles(1538)
def back_pictures(inst, call):
    return {"scrnID": call.scrn_id, "picInfo": [picture_view(p) for p in inst.backPics.all(scrnID=call.scrn_id)]}


@handles(1527)
def announce_back_picture(inst, call):
    inst.screen(call)
    pic = {"scrnID": call.scrn_id, "md5": call.text("md5"), "fileName": call.text("fileName")}
    update_from(pic, call.body, ("format", "width", "height", "showType"))
    pic["buf"] = inst.pictures.get(pic["md5"], "")
    inst.backPics.put(pic)


@handles(1528)
def same_picture(inst, call):
    return {"isRepeated": inst.backPics.get(call.text("md5")) is not None}


@handles(1529)
def delete_back_picture(inst, call):
    if not inst.backPics.remove(call.text("md5")):
        raise Refused()


@handles(1539, sync=True)
def choose_back_picture(inst, call):
    if inst.backPics.get(call.text("MD5")) is None:
        raise Refused()
    inst.screen(call)["curBgPic"] = call.text("MD5")


@handles(1540)
def back_picture_show_types(inst, call):
    for item in call.list("picShowType"):
        pic = inst.backPics.get(item.get("MD5")) if isinstance(item, dict) else None
        if pic is not None:
            pic["showType"] = item.get("showType", 0)


@handles(1541)
def back_picture_enable(inst, call):
    inst.screen(call)["bgPicEnable"] = bool(call.body.get("backEnable"))


@handles(1543)
def back_picture_switch(inst, call):
    scrn = inst.screen(call)
    return {"scrnID": scrn["scrnID"], "enable": bool(scrn.get("bgPicEnable"))}


@handles(1544)
def current_back_picture(inst, call):
    pic = inst.backPics.get(inst.screen(call).get("curBgPic", ""))
    return {"picInfo": picture_view(pic) if pic else {}}


# ---------------------------------------------------------------- signals, groups, cameras

@handles(3002)
def signals_and_groups(inst, call):
    user_id = call.id("userID") or call.user_id
    return {"groupInfo": copy.deepcopy(inst.signalGroups.records),
            "signalInfo": [inst.signal_view(s, user_id) for s in inst.signals.records]}


def signal_group(inst, call):
    group = inst.signalGroups.get(call.id("groupID"))
    if group is None:
        raise Refused()
    return group


@handles(3004)
def create_signal_group(inst, call):
    inst.signalGroups.put({"groupID": call.id("groupID") or inst.new_id(),
                           "groupName": call.text("name"), "signalID": []})


@handles(3005)
def set_signal_group(inst, call):
    signal_group(inst, call)["signalID"] = [as_id(m.get("signalID")) for m in call.list("signalInfo")
                                            if isinstance(m, dict)]


@handles(3006)
def delete_signal_group(inst, call):
    if not inst.signalGroups.remove(call.id("groupID")):
        raise Refused()


@handles(3026)
def rename_signal_group(inst, call):
    signal_group(inst, call)["groupName"] = call.text("groupName")


def signal_or_refuse(inst, call):
    signal = inst.signals.get(call.id("signalID"))
    if signal is None:
        raise Refused()
    return signal


@handles(3011)
def rename_signal(inst, call):
    signal_or_refuse(inst, call)["signalName"] = call.text("name")


@handles(3017)
def set_signal(inst, call):
    update_from(signal_or_refuse(inst, call), call.body,
                ("signalName", "nodeName", "signalType", "status", "streamUrl", "sourceWidth",
                 "sourceHeight", "clipEnable", "x", "y", "w", "h", "audioType", "volume"))


@handles(3028)
def signal_volume(inst, call):
    signal_or_refuse(inst, call)["volume"] = call.body.get("volume", 0)


@handles(3007)
def clip_signal(inst, call):
    source = inst.signals.get(call.id("sourceSignalID"))
    if source is None:
        raise Refused()
    clip = inst.signals.get(call.id("copySignalId")) if call.id("copySignalId") else None
    if clip is None:
        clip = dict(copy.deepcopy(source), signalID=inst.new_id(), sourceID=source["signalID"])
        inst.signals.put(clip)
    clip["signalName"] = call.text("name")
    clip["clipEnable"] = True
    update_from(clip, call.body, ("x", "y", "w", "h"))


@handles(3027)
def delete_clip(inst, call):
    signal = signal_or_refuse(inst, call)
    if not signal.get("clipEnable"):
        raise Refused()
    inst.signals.remove(signal["signalID"])


@handles(3008)
def open_clip_stream(inst, call):
    return {"streamURL": inst.stream(signal_or_refuse(inst, call).get("streamUrl", ""))}


def signal_osd(inst, signal_id):
    osd = inst.signalOsds.get(signal_id)
    return copy.deepcopy(osd) if osd else {"signalID": signal_id, "enable": False}


@handles(3016)
def delete_signal_osd_picture(inst, call):
    osd = inst.signalOsds.get(call.id("signalID"))
    if osd is not None:
        osd.update(backPicName="", backPicMD5="", backType=0)


@handles(3009)
def close_clip_stream(inst, call):
    signal_or_refuse(inst, call)


@handles(3012)
def get_signal_osd(inst, call):
    # A signal without a logo: an answer that carries no OSD.
    osd = inst.signalOsds.get(call.id("signalID"))
    return copy.deepcopy(osd) if osd else {}


@handles(3013)
def set_signal_osd(inst, call):
    inst.signalOsds.put(copy.deepcopy(call.body))


@handles(3025)
def signal_osd_enable(inst, call):
    osd = inst.signalOsds.put(signal_osd(inst, call.id("signalID")))
    osd["enable"] = bool(call.body.get("enable"))
    return copy.deepcopy(osd)


@handles(1003)
def camera_list(inst, call):
    out = []
    for camera in inst.cameras.records:
        view = copy.deepcopy(camera)
        for key in ("mainStream", "subStream"):
            view[key] = inst.stream(view.get(key, ""))
        out.append(view)
    return out


@handles(3020, 3035)
def save_camera(inst, call):
    signal_id = call.id("signalID")
    camera = inst.cameras.get(signal_id)
    if call.code == 3035 and camera is None:
        raise Refused()
    if camera is None:
        camera = inst.cameras.put({"signalID": signal_id or inst.new_id()})
    update_from(camera, call.body, ("name", "ip", "protocolType", "manufactor", "model", "isSupportPTZ",
                                    "userName", "password", "mask"))
    # Requests name the streams ...Url, replies plain.
    camera["mainStream"] = call.text("mainStreamUrl", camera.get("mainStream", ""))
    camera["subStream"] = call.text("subStreamUrl", camera.get("subStream", ""))


@handles(3021)
def delete_camera(inst, call):
    if not inst.cameras.remove(call.id("signalID")):
        raise Refused()


@handles(1010)
def device_nodes(inst, call):
    return copy.deepcopy(inst.nodes.records)


@handles(3019)
def used_and_unused_decoders(inst, call):
    seat_mode = call.body.get("mode") == 1
    if seat_mode:
        used_ids = {as_id(c.get("decoderID")) for s in inst.seats.records for c in s.get("decoderInfo", [])}
    else:
        used_ids = {as_id(c.get("decoderID")) for s in inst.screens.records for c in s.get("channelInfo", [])}
    decoders = [n for n in inst.nodes.records
                if n.get("type") == 1 and n.get("deviceMode", 0) == (1 if seat_mode else 0)]
    return {"usedDecoder": [inst.node_info(n) for n in decoders if n["deviceID"] in used_ids],
            "unusedDecoder": [inst.node_info(n) for n in decoders if n["deviceID"] not in used_ids]}


# ---------------------------------------------------------------- bindings

@handles(3022)
def audio_video_bindings(inst, call):
    encoders = [n for n in inst.nodes.records if n.get("type") == 2]
    return {"deviceInfo": [{"id": n["deviceID"], "ip": n.get("deviceIP", ""), "name": n.get("name", "")}
                           for n in encoders],
            "bindInfo": copy.deepcopy(inst.avBindings.records)}


def encoder_ip(inst, node_id):
    node = inst.nodes.get(node_id)
    return node.get("deviceIP", "") if node else ""


@handles(3018, sync=True)
def bind_audio_video(inst, call):
    video, audio = call.id("videoEncoderID"), call.id("audioEncoderID")
    if inst.nodes.get(video) is None or inst.nodes.get(audio) is None:
        raise Refused()
    inst.avBindings.put({"videoEncoderID": video, "audioEncoderID": audio,
                         "videoEncoderIP": encoder_ip(inst, video), "audioEncoderIP": encoder_ip(inst, audio)})


@handles(3029)
def unbind_audio_video(inst, call):
    # Unbinding an encoder without a binding leaves it unbound; only an
    # unknown encoder is refused.
    video = call.id("videoEncoderID")
    if inst.nodes.get(video) is None:
        raise Refused()
    inst.avBindings.remove(video)


@handles(3023, sync=True)
def reset_audio_video(inst, call):
    inst.avBindings.records = []


@handles(3030)
def kvm_bindings(inst, call):
    return {"kvmInfo": copy.deepcopy(inst.kvmBinds.records)}


@handles(3031, 3032)
def save_kvm_binding(inst, call):
    header = call.body.get("kvmInfo") if call.code == 3031 else call.body
    if not isinstance(header, dict):
        raise Refused()
    kvm_id = as_id(header.get("kvmID"))
    if call.code == 3032 and inst.kvmBinds.get(kvm_id) is None:
        raise Refused()
    inst.kvmBinds.put({"kvmID": kvm_id or inst.new_id(), "name": header.get("name", ""),
                       "column": header.get("column", 0), "row": header.get("row", 0),
                       "bindInfo": copy.deepcopy(call.list("bindInfo"))})


@handles(3033)
def delete_kvm_binding(inst, call):
    if not inst.kvmBinds.remove(call.id("kvmID")):
        raise Refused()


@handles(3034)
def rename_kvm_binding(inst, call):
    kvm = inst.kvmBinds.get(call.id("kvmID"))
    if kvm is None:
        raise Refused()
    kvm["name"] = call.text("name")


# ---------------------------------------------------------------- seats

@handles(2006)
def seat_list(inst, call):
    return copy.deepcopy(inst.seats.records)


def seat_or_refuse(inst, call):
    seat = inst.seats.get(call.id("seatID"))
    if seat is None:
        raise Refused()
    return seat


@handles(2018, sync=True)
def create_seat(inst, call):
    inst.seats.put({"seatID": call.id("seatID") or inst.new_id(), "seatName": call.text("seatName"),
                    "rowCount": call.body.get("rowCount", 1), "colCount": call.body.get("colCount", 1),
                    "decoderInfo": []})


@handles(2019, sync=True)
def delete_seat(inst, call):
    inst.seats.remove(seat_or_refuse(inst, call)["seatID"])


@handles(2020, sync=True)
def save_seat(inst, call):
    # Like 2018, a seat the manager does not hold yet is inserted.
    seat_id = call.id("seatID")
    if not seat_id or seat_id <= 0:
        raise Refused()
    seat = inst.seats.get(seat_id)
    if seat is None:
        seat = {"seatID": seat_id, "seatName": "", "rowCount": 1, "colCount": 1, "decoderInfo": []}
        inst.seats.put(seat)
    update_from(seat, call.body, ("seatName", "rowCount", "colCount", "decoderInfo"))


@handles(2027)
def clear_seat(inst, call):
    seat_or_refuse(inst, call)["decoderInfo"] = []


# ---------------------------------------------------------------- matrix

@handles(2513)
def matrix_outputs(inst, call):
    return copy.deepcopy(inst.matrixOutputs.records)


def route(inst, decoder_id, signal_id):
    output = inst.matrixOutputs.get(decoder_id)
    if output is None:
        raise Refused()
    output["signalID"] = signal_id
    return output


@handles(2501, sync=True)
def matrix_switch(inst, call):
    route(inst, call.id("decoderID"), call.id("signalID"))
    signal = inst.signals.get(call.id("signalID"))
    return {"streamAudioURL": "", "streamURLForPreview": inst.stream(signal.get("streamUrl", "")) if signal else ""}


@handles(2502)
def audio_switch(inst, call):
    output = inst.matrixOutputs.get(call.id("decoderID"))
    if output is None:
        raise Refused()
    output["encoderID"] = call.id("encoderID")


@handles(2514, sync=True)
def matrix_unbind(inst, call):
    route(inst, call.id("decoderID"), 0)


@handles(2511, sync=True)
def matrix_clear(inst, call):
    for output in inst.matrixOutputs.records:
        output["signalID"] = 0


@handles(2505, 2506)
def matrix_scenes(inst, call):
    kind = inst.matrixScenes if call.code == 2505 else inst.audioMatrixScenes
    return [{"sceneID": s["sceneID"], "sceneName": s.get("sceneName", "")} for s in kind.records]


@handles(2503, sync=True)
def save_matrix_scene(inst, call):
    inst.matrixScenes.put({"sceneID": call.id("sceneID") or inst.new_id(), "sceneName": call.text("sceneName"),
                           "videoMatrix": copy.deepcopy(call.list("videoMatrix"))})


@handles(2504)
def save_audio_matrix_scene(inst, call):
    inst.audioMatrixScenes.put({"sceneID": call.id("sceneID") or inst.new_id(),
                                "sceneName": call.text("sceneName"),
                                "audioMatrix": copy.deepcopy(call.list("audioMatrix"))})


def matrix_scene(kind, call):
    scene = kind.get(call.id("sceneID"))
    if scene is None:
        raise Refused()
    return scene


@handles(2507, sync=True)
def apply_matrix_scene(inst, call):
    scene = matrix_scene(inst.matrixScenes, call)
    # A recalled preset is the whole routing: outputs it leaves out are unbound.
    for output in inst.matrixOutputs.records:
        output["signalID"] = 0
    for item in scene.get("videoMatrix", []):
        if inst.matrixOutputs.get(as_id(item.get("decoderID"))) is not None:
            route(inst, as_id(item.get("decoderID")), as_id(item.get("signalID")))
    return {"sceneID": scene["sceneID"], "videoMatrix": copy.deepcopy(scene.get("videoMatrix", []))}


@handles(2508)
def apply_audio_matrix_scene(inst, call):
    scene = matrix_scene(inst.audioMatrixScenes, call)
    return {"sceneID": scene["sceneID"], "audioMatrix": copy.deepcopy(scene.get("audioMatrix", []))}


@handles(2509, sync=True)
def delete_matrix_scene(inst, call):
    inst.matrixScenes.remove(matrix_scene(inst.matrixScenes, call)["sceneID"])


@handles(2510, sync=True)
def rename_matrix_scene(inst, call):
    matrix_scene(inst.matrixScenes, call)["sceneName"] = call.text("sceneName")


# ---------------------------------------------------------------- central control

@handles(5606)
def command_groups(inst, call):
    return copy.deepcopy(inst.cmdGroups.records)


@handles(5607)
def commands_of_group(inst, call):
    group_id = call.id("groupID")
    # Group 0 is the client's all-commands entry.
    if group_id == 0:
        return copy.deepcopy(inst.commands.records)
    return copy.deepcopy(inst.commands.all(cmdGroupID=group_id))


def group_name_taken(inst, name, group_id):
    return any(g.get("groupName") == name and g["groupID"] != group_id for g in inst.cmdGroups.records)


@handles(5603)
def create_command_group(inst, call):
    if group_name_taken(inst, call.text("groupName"), None):
        raise Refused(SAME_NAME_CMD_GROUP)
    inst.cmdGroups.put({"groupID": call.id("groupID") or inst.new_id(), "groupName": call.text("groupName")})


@handles(5605)
def rename_command_group(inst, call):
    group = inst.cmdGroups.get(call.id("groupID"))
    if group is None:
        raise Refused()
    if group_name_taken(inst, call.text("groupName"), group["groupID"]):
        raise Refused(SAME_NAME_CMD_GROUP)
    group["groupName"] = call.text("groupName")


@handles(5604)
def delete_command_group(inst, call):
    if not inst.cmdGroups.remove(call.id("groupID")):
        raise Refused()
    inst.commands.remove_where(cmdGroupID=call.id("groupID"))


COMMAND_KEYS = ("cmdName", "controlDevice", "cmdGroupID", "cmdType", "controlType", "destIP",
                "destPort", "lanType", "destCom", "dataType", "data")


@handles(5601)
def save_command(inst, call):
    cmd_id, group_id = call.id("cmdID"), call.id("cmdGroupID")
    if group_id != 0 and inst.cmdGroups.get(group_id) is None:
        raise Refused()
    if any(c.get("cmdName") == call.text("cmdName") and c["cmdID"] != cmd_id
           for c in inst.commands.all(cmdGroupID=group_id)):
        raise Refused(SAME_NAME_CMD)
    command = inst.commands.get(cmd_id) or {"cmdID": cmd_id or inst.new_id()}
    update_from(command, call.body, COMMAND_KEYS)
    inst.commands.put(command)


@handles(5602)
def delete_commands(inst, call):
    for cmd_id in call.list("cmdIDArray"):
        inst.commands.remove(as_id(cmd_id))


@handles(5608)
def fire_commands(inst, call):
    ids = [as_id(c) for c in call.list("cmdIDArray")]
    if not ids or any(inst.commands.get(c) is None for c in ids):
        raise Refused()
    for cmd_id in ids:
        command = inst.commands.get(cmd_id)
        command["fired"] = command.get("fired", 0) + 1


# ---------------------------------------------------------------- ONVIF cameras (through the manager)

ONVIF_OK, ONVIF_LOGIN_FAILED, ONVIF_OTHER_ERROR = 0, 1, 2


@handles(2801)
def scan_cameras(inst, call):
    # Empty start address and mask: the manager scans its own segment (all devices here).
    if not call.text("firstIp") and not call.text("netmask"):
        return [{"ip": d["ip"]} for d in inst.onvifDevices.records]
    try:
        network = ipaddress.ip_network("%s/%s" % (call.text("firstIp"), call.text("netmask")), strict=False)
    except ValueError:
        raise Refused()
    return [{"ip": d["ip"]} for d in inst.onvifDevices.records
            if ipaddress.ip_address(d["ip"]) in network]


def onvif_result(inst, call):
    device = inst.onvifDevices.get(call.text("ip"))
    if device is None:
        return None, ONVIF_OTHER_ERROR
    if (device.get("username"), device.get("password")) != (call.text("username"), call.text("password")):
        return device, ONVIF_LOGIN_FAILED
    return device, ONVIF_OK


@handles(2802)
def camera_account(inst, call):
    device, result = onvif_result(inst, call)
    if result != ONVIF_OK:
        return {"ip": call.text("ip"), "result": result}
    view = {k: v for k, v in device.items() if k not in ("username", "password")}
    view.update(rtspUrl1=inst.stream(view.get("rtspUrl1", "")), rtspUrl2=inst.stream(view.get("rtspUrl2", "")),
                result=ONVIF_OK)
    return view


@handles(2803, 2805)
def camera_step_or_reset(inst, call):
    device, result = onvif_result(inst, call)
    if result == ONVIF_OK:
        position = device.setdefault("position", {"pan": 0, "tilt": 0, "zoom": 0})
        for axis in position:
            position[axis] = 0 if call.code == 2805 else position[axis] + int(call.body.get(axis, 0))
    return {"result": result}


@handles(2804)
def camera_keep_moving(inst, call):
    device, result = onvif_result(inst, call)
    if result != ONVIF_OK:
        raise Refused()
    device["moving"] = bool(call.body.get("status"))
