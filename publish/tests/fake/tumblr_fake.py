"""The Tumblr contract for the fake service: OAuth 1.0a sign-in with
signatures checked (form bodies are signed), user info with blogs, photo
post with the picture percent-encoded in the form body.

The environment variable TUMBLR_FAKE_MODE changes the service:
  deny          the sign-in page redirects to the callback without a verifier
  foreign       the callback names another request token
  no_blogs      the user has no blogs
  refuse_upload the post is refused (403)
  ok_200        the post answers 200 instead of 201
  garbage       the post answers 201 with a body that is not JSON
"""
import json
import os
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# No compiled copy of the helper is written beside it in the source tree.
sys.dont_write_bytecode = True
import oauth1_check  # noqa: E402

CONSUMER_SECRET = "tumblr-consumer-secret"
CALLBACK = "http://localhost/sign-in-with-tumblr/"
JSON = {"Content-Type": "application/json"}
FORM = {"Content-Type": "text/plain"}


def _mode():
    return os.environ.get("TUMBLR_FAKE_MODE", "")


def _access_ok(request, state):
    ok, params = oauth1_check.check(request, CONSUMER_SECRET, state.get("access_secret", "-"), True)
    return ok and params.get("oauth_token") == state.get("access_token")


def handle(request, state):
    path = request["path"]
    method = request["method"]
    if path == "/oauth/request_token/" and method == "POST":
        ok, params = oauth1_check.check(request, CONSUMER_SECRET, "", True)
        if not ok or params.get("oauth_callback") != CALLBACK or "oauth_token" in params:
            return 401, FORM, "bad signature"
        state["request_token"] = "TRT%d" % (state.get("serial", 0) + 1)
        state["serial"] = state.get("serial", 0) + 1
        return 200, FORM, "oauth_token=%s&oauth_token_secret=TRS-secret&oauth_callback_confirmed=true" % \
            state["request_token"]
    if path == "/oauth/authorize":
        token = urllib.parse.parse_qs(request["query"]).get("oauth_token", [""])[0]
        if token != state.get("request_token"):
            return 400, FORM, "unknown token"
        # The page goes through one of the service's own pages first.
        if "step" not in request["query"]:
            return 302, {"Location": "/oauth/authorize?oauth_token=%s&step=2" % token}, ""
        if _mode() == "deny":
            location = CALLBACK + "?oauth_token=" + token
        elif _mode() == "foreign":
            location = CALLBACK + "?oauth_token=OTHER&oauth_verifier=TV%2B1"
        else:
            location = CALLBACK + "?oauth_token=" + token + "&oauth_verifier=TV%2B1#_=_"
        return 302, {"Location": location}, ""
    if path == "/oauth/access_token" and method == "POST":
        ok, params = oauth1_check.check(request, CONSUMER_SECRET, "TRS-secret", True)
        if not ok or params.get("oauth_token") != state.get("request_token") \
                or params.get("oauth_verifier") != "TV+1":
            return 401, FORM, "refused"
        state["access_token"] = "TAT-1"
        state["access_secret"] = "TAS-secret"
        return 200, FORM, "oauth_token=TAT-1&oauth_token_secret=TAS-secret"
    if path == "/v2/user/info":
        if not _access_ok(request, state):
            return 401, JSON, json.dumps({"meta": {"status": 401, "msg": "Not Authorized"}})
        blogs = [] if _mode() == "no_blogs" else [
            {"name": "ann", "url": "http:\\/\\/ann.example.org\\/"},
            {"name": "art", "url": "http:\\/\\/127.0.0.1\\/"},
            {"name": "bad", "url": "http:\\/\\/evil.example\\/x?y\\/"},
        ]
        body = '{"meta": {"status": 200}, "response": {"user": {"name": "B\\u00e9a", "blogs": %s}}}' % \
            json.dumps(blogs).replace("\\\\/", "\\/")
        return 200, JSON, body
    if path.startswith("/v2/blog/") and path.endswith("/post") and method == "POST":
        if not _access_ok(request, state):
            return 401, JSON, "{}"
        form = urllib.parse.parse_qs(request["body_bytes"].decode("ascii"), keep_blank_values=True,
                                     encoding="latin-1")
        state["last_post"] = {"blog": path[len("/v2/blog/"):-len("/post")],
                              "caption": form.get("caption", [""])[0].encode("latin-1").decode("utf-8"),
                              "data_size": len(form.get("data", [""])[0])}
        if _mode() == "refuse_upload":
            return 403, JSON, "{}"
        if _mode() == "ok_200":
            return 200, JSON, '{"response": {"id": 99}}'
        if _mode() == "garbage":
            return 201, JSON, "<html>oops"
        return 201, JSON, '{"meta": {"status": 201}, "response": {"id": 12345}}'
    return None
