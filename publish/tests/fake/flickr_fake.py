"""Flickr's contract for fake_service.py: the REST methods of the frob/token
sign-in, the authorisation page and the upload, every call's "api_sig"
checked against the test client's shared secret.

POST /services/rest/    flickr.auth.checkToken | getFrob | getToken (form body)
GET  /services/auth/    approves the frob, 302 to <https://Host>/callback?frob=F
GET  /services/auth-forged/   302 to the callback with a frob it made up
GET  /services/auth-nofrob/   302 to the callback without a frob
GET  /services/auth-declined/ 302 to https://localhost:<port>/maker/ (declined)
POST /services/upload/  multipart: title, description, api_key, auth_token,
                        api_sig, photo; answers the photo id
The token "stored-good" is known from an earlier run; "read-only" is a
token without write permission.
"""
import hashlib
import urllib.parse

API_KEY = "test-key"
SECRET = "test-secret"
USER = "Ann \u00c5str\u00f6m"


def xml(inner, stat="ok"):
    return 200, {"Content-Type": "text/xml; charset=utf-8"}, \
        '<?xml version="1.0" encoding="utf-8" ?>\n<rsp stat="%s">%s</rsp>\n' % (stat, inner)


def fail(code, msg):
    return xml('<err code="%d" msg="%s" />' % (code, msg), "fail")


def signature(pairs):
    text = SECRET + "".join(k + v for k, v in sorted(pairs))
    return hashlib.md5(text.encode("utf-8")).hexdigest()


def signed(pairs):
    """Whether api_sig is last and matches the other pairs."""
    if not pairs or pairs[-1][0] != "api_sig":
        return False
    rest = [p for p in pairs if p[0] != "api_sig"]
    return pairs[-1][1] == signature(rest)


def auth_xml(token, state):
    perms = "read" if token == "read-only" else "write"
    return ('<auth><token>%s</token><perms>%s</perms>'
            '<user nsid="12037949754@N01" username="%s" fullname="Ann" /></auth>' % (token, perms, USER))


def rest(request, state):
    pairs = urllib.parse.parse_qsl(request["body_bytes"].decode("utf-8"), keep_blank_values=True)
    params = dict(pairs)
    if request["headers"].get("Content-Type") != "application/x-www-form-urlencoded":
        return fail(100, "Bad content type")
    if params.get("api_key") != API_KEY:
        return fail(100, "Invalid API Key")
    if not signed(pairs):
        state["bad_signatures"] = state.get("bad_signatures", 0) + 1
        return fail(96, "Invalid signature")
    method = params.get("method")
    tokens = state.setdefault("tokens", ["stored-good", "read-only"])
    if method == "flickr.auth.checkToken":
        if params.get("auth_token") in tokens:
            return xml(auth_xml(params["auth_token"], state))
        return fail(98, "Invalid auth token")
    if method == "flickr.auth.getFrob":
        state["frob_count"] = state.get("frob_count", 0) + 1
        frob = "frob-%d" % state["frob_count"]
        state.setdefault("frobs", {})[frob] = False
        return xml("<frob>%s</frob>" % frob)
    if method == "flickr.auth.getToken":
        frob = params.get("frob")
        if not state.get("frobs", {}).get(frob):
            return fail(108, "Invalid frob")
        del state["frobs"][frob]
        token = "token-%d" % (len(tokens) + 1)
        tokens.append(token)
        return xml(auth_xml(token, state))
    return fail(112, "Method not found")


def auth_page(request, state):
    pairs = urllib.parse.parse_qsl(request["query"], keep_blank_values=True)
    params = dict(pairs)
    host = request["headers"].get("Host")
    callback = "https://%s/callback" % host
    if params.get("api_key") != API_KEY or params.get("perms") != "write" or not signed(pairs):
        return 400, {"Content-Type": "text/html"}, "<p>Bad request</p>"
    path = request["path"]
    if path == "/services/auth-forged/":
        return 302, {"Location": callback + "?frob=attacker-frob"}, ""
    if path == "/services/auth-nofrob/":
        return 302, {"Location": callback + "?declined=1"}, ""
    if path == "/services/auth-declined/":
        port = host.rsplit(":", 1)[1]
        return 302, {"Location": "https://localhost:%s/maker/" % port}, ""
    frob = params.get("frob")
    if frob not in state.get("frobs", {}):
        return 400, {"Content-Type": "text/html"}, "<p>Unknown frob</p>"
    state["frobs"][frob] = True
    return 302, {"Location": callback + "?frob=" + urllib.parse.quote(frob)}, ""


def multipart(request):
    content_type = request["headers"].get("Content-Type", "")
    prefix = "multipart/form-data; boundary="
    if not content_type.startswith(prefix):
        return None
    boundary = content_type[len(prefix):].encode()
    body = request["body_bytes"]
    if not body.endswith(b"--" + boundary + b"--\r\n"):
        return None
    parts = []
    for chunk in body.split(b"--" + boundary)[1:-1]:
        if not chunk.startswith(b"\r\n") or not chunk.endswith(b"\r\n"):
            return None
        head, _, value = chunk[2:-2].partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        disposition = lines[0]
        name = disposition.split('name="', 1)[1].split('"', 1)[0]
        filename = disposition.split('filename="', 1)[1].split('"', 1)[0] if "filename=" in disposition else None
        ctype = lines[1][len("Content-Type: "):] if len(lines) > 1 else None
        parts.append((name, value, filename, ctype))
    return parts


def upload(request, state):
    parts = multipart(request)
    names = [p[0] for p in parts] if parts else []
    if names != ["title", "description", "api_key", "auth_token", "api_sig", "photo"]:
        return fail(5, "Bad form")
    values = {p[0]: p[1].decode("utf-8") for p in parts[:5]}
    if values["api_key"] != API_KEY:
        return fail(100, "Invalid API Key")
    pairs = [(k, values[k]) for k in ("title", "description", "auth_token", "api_key")]
    if values["api_sig"] != signature(pairs):
        state["bad_signatures"] = state.get("bad_signatures", 0) + 1
        return fail(96, "Invalid signature")
    if values["auth_token"] not in state.get("tokens", ["stored-good", "read-only"]):
        return fail(98, "Invalid auth token")
    if values["auth_token"] == "read-only":
        return fail(99, "User not logged in / Insufficient permissions")
    photo = parts[5]
    if not photo[1]:
        return fail(2, "No photo specified")
    state["photo_count"] = state.get("photo_count", 0) + 1
    return xml("<photoid>%d</photoid>" % (1000 + state["photo_count"]))


def handle(request, state):
    path = request["path"]
    if request["method"] == "POST" and path == "/services/rest/":
        return rest(request, state)
    if request["method"] == "GET" and path.startswith("/services/auth"):
        return auth_page(request, state)
    if request["method"] == "POST" and path == "/services/upload/":
        return upload(request, state)
    return None
