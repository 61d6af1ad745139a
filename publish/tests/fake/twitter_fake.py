"""The Twitter contract for the fake service: OAuth 1.0a sign-in with
signatures checked (the verifier travels in the access-token body, outside
the signature), account check, configuration, status with media.

The environment variable TWITTER_FAKE_MODE changes the service:
  deny          the sign-in page redirects to the callback without a verifier
  foreign       the callback names another request token
  no_token      the request-token reply carries no token
  refuse_upload the status with media is refused (403)
  plain_reply   the status reply has no entities
  garbage_config the configuration reply is not JSON
  slow          the account check is held: never answered
  slow_config   the configuration is held: never answered
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# No compiled copy of the helper is written beside it in the source tree.
sys.dont_write_bytecode = True
import oauth1_check  # noqa: E402

CONSUMER_SECRET = "twitter-consumer-secret"
CALLBACK = "http://localhost/sign-in-with-twitter/"
JSON = {"Content-Type": "application/json"}
FORM = {"Content-Type": "text/plain"}


def _mode():
    return os.environ.get("TWITTER_FAKE_MODE", "")


def _access_ok(request, state):
    ok, params = oauth1_check.check(request, CONSUMER_SECRET, state.get("access_secret", "-"), False)
    return ok and params.get("oauth_token") == state.get("access_token")


def handle(request, state):
    path = request["path"]
    method = request["method"]
    if path == "/oauth/request_token" and method == "POST":
        ok, params = oauth1_check.check(request, CONSUMER_SECRET, "", False)
        if not ok or params.get("oauth_callback") != CALLBACK or "oauth_token" in params:
            return 401, FORM, "bad signature"
        if _mode() == "no_token":
            return 200, FORM, "oauth_callback_confirmed=true"
        state["request_token"] = "RT%d" % (state.get("serial", 0) + 1)
        state["serial"] = state.get("serial", 0) + 1
        state["request_secret"] = "RS-secret"
        return 200, FORM, "oauth_token=%s&oauth_token_secret=RS-secret&oauth_callback_confirmed=true" % \
            state["request_token"]
    if path == "/oauth/authenticate":
        token = request["query"].split("oauth_token=")[-1]
        if token != state.get("request_token"):
            return 400, FORM, "unknown token"
        if _mode() == "deny":
            location = CALLBACK + "?denied=" + token
        elif _mode() == "foreign":
            location = CALLBACK + "?oauth_token=OTHER&oauth_verifier=V1"
        else:
            location = CALLBACK + "?oauth_token=" + token + "&oauth_verifier=V1"
        return 302, {"Location": location}, ""
    if path == "/oauth/access_token" and method == "POST":
        ok, params = oauth1_check.check(request, CONSUMER_SECRET, state.get("request_secret", "-"), False)
        if not ok or params.get("oauth_token") != state.get("request_token") \
                or request["body_bytes"] != b"oauth_verifier=V1":
            return 401, FORM, "refused"
        state["access_token"] = "AT-1"
        state["access_secret"] = "AS-secret"
        return 200, FORM, "oauth_token=AT-1&oauth_token_secret=AS-secret&user_id=7&screen_name=ann"
    if path == "/1.1/account/verify_credentials.json":
        if _mode() == "slow":
            return 200, JSON, "{}", "hold"
        if not _access_ok(request, state):
            return 401, JSON, json.dumps({"errors": [{"code": 89}]})
        return 200, JSON, '{"name": "Ann \\u00c9lise", "screen_name": "ann"}'
    if path == "/1.1/help/configuration.json":
        if not _access_ok(request, state):
            return 401, JSON, "{}"
        if _mode() == "garbage_config":
            return 200, JSON, "<html><body>maintenance"
        answer = (200, JSON, json.dumps({"characters_reserved_per_media": 23,
                                         "photo_sizes": {"large": {"w": 2048, "h": 1536, "resize": "fit"}}}))
        if _mode() == "slow_config":
            return answer + ("hold",)
        return answer
    if path == "/1.1/statuses/update_with_media.json" and method == "POST":
        if not _access_ok(request, state):
            return 401, JSON, "{}"
        if _mode() == "refuse_upload":
            return 403, JSON, json.dumps({"errors": [{"code": 187}]})
        if _mode() == "plain_reply":
            return 200, JSON, "{}"
        host = request["headers"].get("Host", "")
        link = ("http://%s/ann/status/5/photo/1" % host).replace("/", "\\/")
        return 200, JSON, '{"id": 5, "entities": {"media": [{"expanded_url": "%s"}]}}' % link
    return None
