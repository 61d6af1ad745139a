"""OAuth 1.0a (RFC 5849, HMAC-SHA1) signature check for the fake services,
written from the RFC independently of the application's signer.

check(request, consumer_secret, token_secret, include_body) -> (ok, params)
where params are the decoded oauth_ parameters of the Authorization header.
"""
import base64
import hashlib
import hmac
import urllib.parse


def _enc(text):
    return urllib.parse.quote(text, safe="-._~", encoding="latin-1")


def header_params(request):
    value = request["headers"].get("Authorization", "")
    if not value.startswith("OAuth "):
        return None
    params = {}
    for part in value[6:].split(","):
        part = part.strip()
        if "=" not in part:
            return None
        name, quoted = part.split("=", 1)
        if len(quoted) < 2 or quoted[0] != '"' or quoted[-1] != '"':
            return None
        params[name] = urllib.parse.unquote(quoted[1:-1], encoding="latin-1")
    return params


def check(request, consumer_secret, token_secret, include_body):
    params = header_params(request)
    if params is None or params.get("oauth_signature_method") != "HMAC-SHA1":
        return False, {}
    pairs = [(k, v) for k, v in params.items() if k != "oauth_signature"]
    pairs += urllib.parse.parse_qsl(request["query"], keep_blank_values=True, encoding="latin-1")
    ctype = request["headers"].get("Content-Type", "")
    if include_body and ctype.startswith("application/x-www-form-urlencoded"):
        # A body field that repeats a signed oauth_ header parameter (the
        # verifier) is signed once.
        body = urllib.parse.parse_qsl(request["body_bytes"].decode("latin-1"), keep_blank_values=True,
                                      encoding="latin-1")
        pairs += [(k, v) for k, v in body if not (k in params and params[k] == v)]
    encoded = sorted((_enc(k), _enc(v)) for k, v in pairs)
    normalized = "&".join("%s=%s" % kv for kv in encoded)
    host = request["headers"].get("Host", "")
    base_url = "https://%s%s" % (host, request["path"])
    base = "&".join([request["method"], _enc(base_url), _enc(normalized)])
    key = _enc(consumer_secret) + "&" + _enc(token_secret)
    digest = hmac.new(key.encode(), base.encode("latin-1"), hashlib.sha1).digest()
    expected = base64.b64encode(digest).decode()
    return hmac.compare_digest(expected, params.get("oauth_signature", "")), params
