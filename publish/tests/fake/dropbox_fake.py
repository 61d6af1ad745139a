"""The Dropbox contract for fake_service.py: the implicit-grant sign-in page,
account information, folder metadata with hashes (304 when unchanged),
folder creation, chunked upload, commit and share links.

Configured through the JSON in the environment variable DROPBOX_FAKE (read
when the server starts):
  token         the access token that is accepted ("T1")
  auth          what the sign-in page answers: "ok", "wrong_state",
                "no_state", "error", "error_description"
  refuse_status status of an account answer to a refused token (401)
  folders       the account's folders, e.g. ["/Photos", "/Photos/2024"]
  files         files, listed with the folders but not folders
  create_status a status that every create-folder request gets instead
  share_url     the address the share request answers with
  passthrough   paths this module leaves to the route list
  answers       fixed answers, {"METHOD /path": {"status", "body"}}

POST /_config with such a JSON body replaces the configuration and forgets
the service's state, so that one server serves several cases.
"""
import hashlib
import json
import os
import urllib.parse

CONFIG = json.loads(os.environ.get("DROPBOX_FAKE", "{}"))


def _json(status, value):
    return status, {"Content-Type": "application/json"}, json.dumps(value)


def _folders(state):
    if "folders" not in state:
        state["folders"] = ["/"] + list(CONFIG.get("folders", []))
        state["files"] = list(CONFIG.get("files", []))
        state["uploads"] = {}
    return state["folders"]


def _children(state, folder):
    prefix = "" if folder == "/" else folder
    result = []
    for path in _folders(state) + state["files"]:
        if path != "/" and path.rsplit("/", 1)[0] == prefix:
            result.append(path)
    return result


def handle(request, state):
    global CONFIG
    path = request["path"]
    if path == "/_config" and request["method"] == "POST":
        CONFIG = json.loads(request["body_bytes"].decode() or "{}")
        state.clear()
        return 200, {}, ""
    fixed = CONFIG.get("answers", {}).get(request["method"] + " " + path)
    if fixed is not None:
        return fixed.get("status", 200), {"Content-Type": "application/json"}, fixed.get("body", "")
    if path in CONFIG.get("passthrough", []):
        return None
    query = urllib.parse.parse_qs(request["query"], keep_blank_values=True)
    form = urllib.parse.parse_qs(request["body_bytes"].decode("latin-1"), keep_blank_values=True)
    token = CONFIG.get("token", "T1")
    folders = _folders(state)

    if path == "/1/oauth2/authorize":
        redirect = query["redirect_uri"][0]
        sent_state = query.get("state", [""])[0]
        mode = CONFIG.get("auth", "ok")
        parts = {
            "ok": "access_token=%s&token_type=bearer&uid=7&state=%s" % (token, sent_state),
            "wrong_state": "access_token=%s&token_type=bearer&state=other" % token,
            "no_state": "access_token=%s&token_type=bearer" % token,
            "error": "error=access_denied&state=%s" % sent_state,
            "error_description": "error=access_denied&error_description=Denied&state=%s" % sent_state,
        }[mode]
        return 302, {"Location": redirect + "#" + parts}, ""

    given = query.get("access_token", form.get("access_token", [""]))[0]
    if given != token:
        return _json(CONFIG.get("refuse_status", 401), {"error": "Invalid token"})

    if path == "/1/account/info":
        return _json(200, {"display_name": "Ann Example", "uid": 7})

    if path.startswith("/1/metadata/dropbox"):
        folder = urllib.parse.unquote(path[len("/1/metadata/dropbox"):]) or "/"
        if folder not in folders:
            return _json(404, {"error": "Path not found"})
        contents = [{"path": p, "is_dir": p in folders, "is_deleted": False} for p in _children(state, folder)]
        contents.append({"path": folder.rstrip("/") + "/gone", "is_dir": True, "is_deleted": True})
        digest = hashlib.md5(json.dumps(contents).encode()).hexdigest()
        if query.get("hash", [""])[0] == digest:
            return 304, {}, ""
        return _json(200, {"path": folder, "hash": digest, "is_dir": True, "contents": contents})

    if path == "/1/fileops/create_folder":
        if "create_status" in CONFIG:
            return _json(CONFIG["create_status"], {"error": "Not allowed"})
        folder = form["path"][0]
        if folder in folders:
            return _json(403, {"error": "There is already a folder at the given destination"})
        folders.append(folder)
        return _json(200, {"path": folder, "is_dir": True})

    if path == "/1/chunked_upload":
        uploads = state["uploads"]
        upload_id = query.get("upload_id", [""])[0]
        if not upload_id:
            upload_id = "U%d" % (len(uploads) + 1)
            uploads[upload_id] = b""
        elif upload_id not in uploads or int(query.get("offset", ["-1"])[0]) != len(uploads[upload_id]):
            return _json(400, {"error": "Bad offset"})
        uploads[upload_id] += request["body_bytes"]
        return _json(200, {"upload_id": upload_id, "offset": len(uploads[upload_id])})

    if path.startswith("/1/commit_chunked_upload/dropbox/"):
        upload_id = form.get("upload_id", [""])[0]
        if upload_id not in state["uploads"]:
            return _json(400, {"error": "No such upload"})
        target = urllib.parse.unquote(path[len("/1/commit_chunked_upload/dropbox"):])
        state["files"].append(target)
        return _json(200, {"path": target, "bytes": len(state["uploads"][upload_id])})

    if path.startswith("/1/shares/dropbox/"):
        url = CONFIG.get("share_url", "https://%s/s/abc%s" % (request["headers"].get("Host"),
                                                            path[len("/1/shares/dropbox"):]))
        return _json(200, {"url": url, "expires": "never"})
    return None
