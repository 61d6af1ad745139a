"""An example contract module for fake_service.py (used by the harness's own
tests): a token-checked account endpoint whose state lives across requests.

GET /token?code=C   -> {"access_token": "T1"} when the code is "good", else 400
GET /account        -> 200 {"name": ..., "calls": n} with "Authorization:
                       Bearer T1", else 401
anything else       -> None (the route list, then 404)
"""
import json
import urllib.parse


def handle(request, state):
    state["calls"] = state.get("calls", 0) + 1
    if request["path"] == "/token":
        code = urllib.parse.parse_qs(request["query"]).get("code", [""])[0]
        if code != "good":
            return 400, {"Content-Type": "application/json"}, json.dumps({"error": "invalid_grant"})
        state["token"] = "T1"
        return 200, {"Content-Type": "application/json"}, json.dumps({"access_token": "T1"})
    if request["path"] == "/account":
        if request["headers"].get("Authorization") != "Bearer " + state.get("token", "-"):
            return 401, {"Content-Type": "application/json"}, json.dumps({"error": "unauthorized"})
        return 200, {"Content-Type": "application/json"}, json.dumps({"name": "Ann", "calls": state["calls"]})
    return None
