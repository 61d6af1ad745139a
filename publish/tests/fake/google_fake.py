"""The Google+ photo-album contract for the fake service: OAuth 2 code and
refresh-token exchanges, user info, the Atom album feed, album creation and
the multipart/related upload. Access tokens are checked on every call.

The environment variable GOOGLE_FAKE_MODE changes the service:
  deny            the consent page redirects without a code
  wrong_state     the consent page redirects with another state
  no_default      the feed has no default album (it is created)
  refuse_upload   the upload is refused (403)
  garbage_feed    the album feed is not XML
"""
import json
import os
import urllib.parse

JSON = {"Content-Type": "application/json"}
ATOM = {"Content-Type": "application/atom+xml"}
CLIENT = ("google-client-id", "google-client-secret")


def _mode():
    return os.environ.get("GOOGLE_FAKE_MODE", "")


def _token_ok(request, state):
    token = urllib.parse.parse_qs(request["query"]).get("access_token", [""])[0]
    return token != "" and token == state.get("access_token")


def _entry(host, user, album, title, extra=""):
    return ("<entry><id>https://%s/data/entry/api/user/%s/albumid/%s</id><title type='text'>%s</title>"
            "<gphoto:id>%s</gphoto:id>%s</entry>" % (host, user, album, title, album, extra))


def handle(request, state):
    path = request["path"]
    host = request["headers"].get("Host", "")
    if path == "/o/oauth2/token" and request["method"] == "POST":
        form = urllib.parse.parse_qs(request["body_bytes"].decode(), keep_blank_values=True)
        if (form.get("client_id", [""])[0], form.get("client_secret", [""])[0]) != CLIENT:
            return 401, JSON, json.dumps({"error": "invalid_client"})
        grant = form.get("grant_type", [""])[0]
        if grant == "refresh_token":
            if form.get("refresh_token", [""])[0] != "RF-1" or not state.get("granted"):
                return 400, JSON, json.dumps({"error": "invalid_grant"})
        elif grant == "authorization_code":
            if form.get("code", [""])[0] != "C-1" or form.get("redirect_uri", [""])[0] != "http://localhost":
                return 400, JSON, json.dumps({"error": "invalid_grant"})
            state["granted"] = True
        else:
            return 400, JSON, "{}"
        state["access_token"] = "GA-%d" % (state.get("serial", 0) + 1)
        state["serial"] = state.get("serial", 0) + 1
        reply = {"access_token": state["access_token"], "expires_in": 3600}
        if grant == "authorization_code":
            reply["refresh_token"] = "RF-1"
        return 200, JSON, json.dumps(reply)
    if path == "/o/oauth2/auth":
        query = urllib.parse.parse_qs(request["query"])
        st = query.get("state", [""])[0]
        if _mode() == "deny":
            location = "http://localhost/?error=access_denied&state=" + st
        elif _mode() == "wrong_state":
            location = "http://localhost/?code=C-1&state=forged"
        else:
            location = "http://localhost/?code=C-1&state=" + st
        return 302, {"Location": location}, ""
    if path == "/oauth2/v1/userinfo":
        if not _token_ok(request, state):
            return 401, JSON, json.dumps({"error": {"code": 401}})
        return 200, JSON, '{"id": "u42", "name": "Ch\xc3\xa9 K"}'.encode("latin-1").decode("utf-8")
    if path == "/data/feed/api/user/u42" and request["method"] == "GET":
        if not _token_ok(request, state):
            return 401, ATOM, ""
        if _mode() == "garbage_feed":
            return 200, ATOM, "<feed><entry>"
        entries = [_entry(host, "u42", "A1", "Holidays"),
                   _entry(host, "u42", "A9", "Scraps", "<gphoto:albumType>ScrapBook</gphoto:albumType>")]
        if _mode() != "no_default" and not state.get("default_made"):
            entries.append(_entry(host, "u42", "A7", "NUVEL Software"))
        if state.get("default_made"):
            entries.append(_entry(host, "u42", "A8", "NUVEL Software"))
        return 200, ATOM, ("<?xml version='1.0'?><feed xmlns='http://www.w3.org/2005/Atom' "
                           "xmlns:gphoto='http://schemas.google.com/photos/2007'>%s</feed>" % "".join(entries))
    if path == "/data/feed/api/user/u42" and request["method"] == "POST":
        if not _token_ok(request, state):
            return 401, ATOM, ""
        body = request["body_bytes"].decode("utf-8")
        title = body.split("<title type='text'>")[1].split("</title>")[0]
        album = "A8" if title == "NUVEL Software" else "N%d" % (len(state.setdefault("made", [])) + 1)
        if album == "A8":
            state["default_made"] = True
        else:
            state["made"].append(title)
        return 201, ATOM, ("<?xml version='1.0'?><entry xmlns='http://www.w3.org/2005/Atom' "
                           "xmlns:gphoto='http://schemas.google.com/photos/2007'>%s</entry>"
                           % _entry(host, "u42", album, title)[7:-8])
    if path.startswith("/data/feed/api/user/u42/albumid/") and request["method"] == "POST":
        if not _token_ok(request, state):
            return 401, ATOM, ""
        if _mode() == "refuse_upload":
            return 403, ATOM, ""
        album = path.rsplit("/", 1)[1]
        return 201, ATOM, ("<entry xmlns='http://www.w3.org/2005/Atom'><id>https://%s/data/entry/api/user/u42/"
                           "albumid/%s/photoid/P5</id></entry>" % (host, album))
    return None
