"""Facebook's contract for fake_service.py: the OAuth 2 sign-in dialog (token
in the fragment of the success page, state echoed) and the Graph API pieces
the publisher uses, with tokens that carry their grants.

GET  /dialog/oauth            grants what "scope" asks ("tok-full", or
                              "tok-basic" without the page permissions)
GET  /dialog/oauth-partial    first grant lacks publish_actions
                              ("tok-partial"); with auth_type=rerequest
                              grants everything
GET  /dialog/oauth-forged     answers with another state
GET  /dialog/oauth-denied     answers error=access_denied without a token
GET  /v2.0/me, /me/permissions, /me/albums, /me/accounts, /<page>/albums
POST /v2.0/<id>/albums        form name=..., answers the new album's id
POST /v2.0/<id>/photos        multipart message, submit, source
"""
import json
import urllib.parse

USER = {"id": "100", "name": "Ann \\u00c5str\\u00f6m"}
BASIC = ["public_profile", "publish_actions", "user_photos"]
PAGES = ["manage_pages", "publish_pages"]
GRANTS = {
    "tok-full": BASIC + PAGES,
    "tok-basic": BASIC,
    "tok-partial": ["public_profile", "user_photos"] + PAGES,
    "tok-stored": BASIC + PAGES,
}
PAGE_TOKENS = {"p1": "ptok1", "p2": "ptok2"}


def reply(status, obj):
    body = obj if isinstance(obj, str) else json.dumps(obj)
    return status, {"Content-Type": "application/json"}, body


def oauth_error(code, message):
    return reply(403 if code != 190 else 400, {"error": {"message": message, "type": "OAuthException", "code": code}})


def dialog(request, state):
    params = dict(urllib.parse.parse_qsl(request["query"], keep_blank_values=True))
    state.setdefault("dialogs", []).append(params)
    redirect = params.get("redirect_uri", "")
    if params.get("client_id") != "123456789012345" or params.get("response_type") != "token" or not redirect:
        return 400, {"Content-Type": "text/html"}, "<p>Bad request</p>"
    path = request["path"]
    answer_state = params.get("state", "")
    scope = params.get("scope", "").split(",")
    if path == "/dialog/oauth-forged":
        fragment = {"access_token": "tok-attacker", "state": "forged-state"}
    elif path == "/dialog/oauth-denied":
        fragment = {"error": "access_denied", "error_reason": "user_denied", "state": answer_state}
    elif path == "/dialog/oauth-partial" and params.get("auth_type") != "rerequest":
        fragment = {"access_token": "tok-partial", "state": answer_state}
    else:
        token = "tok-full" if "publish_pages" in scope else "tok-basic"
        fragment = {"access_token": token, "expires_in": "5183999", "state": answer_state}
    return 302, {"Location": redirect + "#" + urllib.parse.urlencode(fragment)}, ""


def user_token(query):
    return dict(urllib.parse.parse_qsl(query, keep_blank_values=True)).get("access_token", "")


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
        head, _, value = chunk[2:-2].partition(b"\r\n\r\n")
        disposition = head.decode("latin-1").split("\r\n")[0]
        parts.append((disposition.split('name="', 1)[1].split('"', 1)[0], value))
    return parts


def graph(request, state):
    token = user_token(request["query"])
    segments = request["path"][len("/v2.0/"):].split("/")
    method = request["method"]
    page_token = token in PAGE_TOKENS.values()
    if token not in GRANTS and not page_token:
        return oauth_error(190, "Invalid OAuth access token.")
    grants = GRANTS.get(token, [])
    if method == "GET" and segments == ["me"]:
        return reply(200, '{"id":"100","name":"%s"}' % USER["name"])
    if method == "GET" and segments == ["me", "permissions"]:
        return reply(200, {"data": [{"permission": p, "status": "granted"} for p in grants]
                           + [{"permission": "email", "status": "declined"}]})
    if method == "GET" and segments == ["me", "albums"]:
        return reply(200, {"data": [
            {"id": "a1", "name": "Holidays", "can_upload": True, "type": "normal"},
            {"id": "a2", "name": "Corvanta Photos", "can_upload": True, "type": "app"},
            {"id": "a3", "name": "Profile Pictures", "can_upload": False, "type": "profile"}],
            "paging": {"next": "https://example.invalid/next"}})
    if method == "GET" and segments == ["me", "accounts"]:
        return reply(200, '{"data":[{"id":"p1","name":"Gallery \\u00c9t\\u00e9","access_token":"ptok1",'
                          '"perms":["ADMINISTER","CREATE_CONTENT"]},'
                          '{"id":"p2","name":"Watch only","access_token":"ptok2","perms":["ANALYZE"]}]}')
    if method == "GET" and len(segments) == 2 and segments[1] == "albums" and segments[0] in PAGE_TOKENS:
        if token != PAGE_TOKENS[segments[0]]:
            return oauth_error(200, "Wrong page token")
        return reply(200, {"data": [{"id": "pa1", "name": "Walls", "can_upload": True, "type": "normal"},
                                    {"id": "pa2", "name": "Page App", "can_upload": True, "type": "app"}]})
    if method == "POST" and len(segments) == 2 and segments[1] == "albums":
        form = dict(urllib.parse.parse_qsl(request["body_bytes"].decode("utf-8"), keep_blank_values=True))
        state.setdefault("albums", []).append(form)
        if "publish_actions" not in grants and not page_token:
            return oauth_error(200, "Permissions error")
        return reply(200, {"id": "new%d" % len(state["albums"])})
    if method == "POST" and len(segments) == 2 and segments[1] == "photos":
        parts = multipart(request)
        if not parts or [p[0] for p in parts] != ["message", "submit", "source"]:
            return reply(400, {"error": {"message": "bad form", "code": 100}})
        if segments[0] in ("p1", "pa1") and token != "ptok1":
            return oauth_error(200, "Wrong page token")
        if not page_token and "publish_actions" not in grants:
            return oauth_error(200, "Permissions error")
        state["photos"] = state.get("photos", 0) + 1
        return reply(200, {"id": "photo-%d" % state["photos"], "post_id": "100_1"})
    return None


def handle(request, state):
    if request["method"] == "GET" and request["path"].startswith("/dialog/oauth"):
        return dialog(request, state)
    if request["path"].startswith("/v2.0/"):
        return graph(request, state)
    return None
