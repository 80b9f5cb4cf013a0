/*
 * Serves the HTML side of the local service: login, registration, member and settings pages, plus
 * the platform list and logos. install() registers the routes, and their handlers build each page
 * from the request and the shared context. The login flows end in resultPage(), reached through a
 * link made by resultLink() or called directly after a phone form is posted. Links follow the Host
 * header of the request, so a page served on either origin stays on its own. The context is
 * captured by reference: it must outlive the router, and switches changed after install() take
 * effect on the next request.
 */
#include "WebPages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

namespace {

QString esc(const QString &s)
{
    // This escapes double quotes but not single ones, so the attributes these values go into have
    // to be written with double quotes.
    return s.toHtmlEscaped();
}

// The title is escaped here, but head and body go in as markup, so callers must escape any text
// they put there. The three values are filled in by one arg() call, so a "%1" inside the body is
// left as it is.
ServiceReply html(const QString &title, const QString &body, const QString &head = {})
{
    const QString page = QStringLiteral(
                             "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                             "<style>body{font-family:sans-serif;margin:40px;color:#222}"
                             "input{display:block;margin:8px 0;padding:8px;width:300px}"
                             "button,a.btn{display:inline-block;margin:8px 8px 8px 0;padding:10px 24px;"
                             "background:#D7AB72;color:#fff;border:0;border-radius:20px;text-decoration:none}"
                             ".muted{color:#888}</style>%2</head><body>%3</body></html>")
                             .arg(esc(title), head, body);
    return ServiceReply::raw(200, "text/html; charset=utf-8", page.toUtf8());
}

// jQuery's one call the login windows use on a result page.
const char kDollar[] = "<script>function $(s){var e=document.querySelector(s);"
                       "return {val:function(){return e?e.value:undefined;}};}</script>";

QUrlQuery formOf(const ServiceRequest &q)
{
    if (q.method == QLatin1String("POST")) {
        QByteArray body = q.body;
        // Form posts write a space as "+", which QUrlQuery leaves alone. The swap has to come
        // before percent-decoding, so that an encoded plus survives: "a+b%2Bc" reads as "a b+c".
        body.replace('+', ' ');
        return QUrlQuery(QString::fromUtf8(body));
    }
    return QUrlQuery(q.query);
}

QString arg(const QUrlQuery &form, const char *key, const QString &fallback = {})
{
    const QString v = form.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    // A key that is present but empty gives an empty text, not the fallback: "id=" yields "",
    // while leaving id out of the query yields the caller's default.
    return form.hasQueryItem(QLatin1String(key)) ? v : fallback;
}

// The service's login reply as the result element carries it; the user object has more account
// fields than the application may keep.
QString loginReply(const QJsonValue &id, const QString &name, const QString &icon, bool withUser = true)
{
    // Without a user the content is still written, as an empty object, so the reply stays well
    // formed and just the "user" key is absent.
    QJsonObject content;
    if (withUser)
        content.insert("user", QJsonObject{{"coraWaveId", id},
                                           {"userName", name},
                                           {"userIcon", icon},
                                           {"password", "pw-not-for-keeping"},
                                           {"emailtoken", "tok-not-for-keeping"},
                                           {"email", "user@example.test"},
                                           {"phoneNo", "13800000000"}});
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"result", QJsonObject{{"code", "1"}}}, {"content", content}})
                                 .toJson(QJsonDocument::Compact));
}

// A login result page. form: "A" (the result element), "B" (three hidden values) or "both";
// variant: "", "emptyRes", "malformed", "noUser", "emptyId", "numericId", "twoHidden", "emptyHidden".
ServiceReply resultPage(const QString &origin, const QUrlQuery &form)
{
    // Each value has a default, so the bare address already shows a complete login of form A. A
    // kind other than A, B or both puts no login data on the page.
    const QString kind = arg(form, "form", QStringLiteral("A"));
    const QString variant = arg(form, "variant");
    const QString id = arg(form, "id", QStringLiteral("u1"));
    const QString name = arg(form, "name", QStringLiteral("Ann"));
    const QString icon = arg(form, "icon", origin + QStringLiteral("/login/logo/avatar.png"));
    QString body = QStringLiteral("<h2>登录成功</h2><p>欢迎，%1</p>").arg(esc(name));
    if (kind == QLatin1String("A") || kind == QLatin1String("both")) {
        // A variant not named in this chain gets the normal reply, including those meant for form
        // B. "numericId" needs an id made of digits: toLongLong() turns the default "u1" into 0.
        QString value;
        if (variant == QLatin1String("emptyRes"))
            value = QString();
        else if (variant == QLatin1String("malformed"))
            value = QStringLiteral("{\"content\": {\"user\": ");
        else if (variant == QLatin1String("noUser"))
            value = loginReply(id, name, icon, false);
        else if (variant == QLatin1String("emptyId"))
            value = loginReply(QString(), name, icon);
        else if (variant == QLatin1String("numericId"))
            value = loginReply(id.toLongLong(), name, icon);
        else
            value = loginReply(id, name, icon);
        // The JSON is full of double quotes, which would end the attribute early; escaped, they
        // come back intact when the browser reads the value.
        body += QStringLiteral("<input type=\"hidden\" id=\"loginRes\" value=\"%1\">").arg(esc(value));
    }
    if (kind == QLatin1String("B") || kind == QLatin1String("both")) {
        // The two variants differ: "emptyHidden" keeps all three inputs with empty values, while
        // "twoHidden" drops the userIcon input. With "both", the loginRes element above still
        // carries the full user.
        const bool empty = variant == QLatin1String("emptyHidden");
        body +=
            QStringLiteral("<input type=\"hidden\" id=\"coraWaveId\" value=\"%1\">").arg(empty ? QString() : esc(id));
        body +=
            QStringLiteral("<input type=\"hidden\" id=\"userName\" value=\"%1\">").arg(empty ? QString() : esc(name));
        if (variant != QLatin1String("twoHidden"))
            body += QStringLiteral("<input type=\"hidden\" id=\"userIcon\" value=\"%1\">")
                        .arg(empty ? QString() : esc(icon));
    }
    // The helper goes into the head so that "$" is defined before anything in the body runs. Its
    // val() gives undefined for an element that is not there, which differs from the empty text of
    // an empty input.
    return html(QStringLiteral("登录结果"), body, QString::fromLatin1(kDollar));
}

QString resultLink(const QString &origin, const QString &form, const QString &id, const QString &name)
{
    QUrlQuery q;
    q.addQueryItem("form", form);
    q.addQueryItem("id", id);
    q.addQueryItem("name", name);
    // Full encoding turns names outside ASCII into percent escapes; arg() undoes this with
    // FullyDecoded when the result page reads them.
    return origin + QStringLiteral("/user/loginResult.html?") + q.toString(QUrl::FullyEncoded);
}

ServiceReply phoneForm(const QString &action, const QString &title, const QString &error = {})
{
    // The title serves as heading and button label. The hidden "form" input is sent empty unless a
    // script on the page fills it, and the post handler treats empty as no choice. The action is
    // inserted unescaped, so it must be a fixed path and not request text.
    return html(title,
                QStringLiteral("<h2>%1</h2>%2<form id=\"f\" method=\"post\" action=\"%3\">"
                               "<input id=\"phone\" name=\"phone\" placeholder=\"手机号码\">"
                               "<input id=\"code\" name=\"code\" placeholder=\"验证码\">"
                               "<input type=\"hidden\" id=\"form\" name=\"form\" value=\"\">"
                               "<button id=\"send\" type=\"submit\">%1</button></form>")
                    .arg(esc(title),
                         error.isEmpty() ? QString() : QStringLiteral("<p class=\"muted\">%1</p>").arg(esc(error)),
                         action));
}

QJsonObject platform(const QString &base, const QString &name, const QString &logo)
{
    // The logo is named without its extension and may differ from the platform name, so a name
    // with odd characters can still point at an existing picture. Both keys hold the same address.
    return QJsonObject{{"name", name},
                       {"platformLogoUriForIOS", base + QStringLiteral("login/logo/") + logo + ".png"},
                       {"platformLogoUri", base + QStringLiteral("login/logo/") + logo + ".png"}};
}

ServiceReply platforms(const ServiceContext &ctx)
{
    const QString &b = ctx.baseUrl;
    const QString shape = ctx.web.platforms;
    QJsonObject content;
    if (shape == QLatin1String("twoWechat")) {
        // The second wechat entry carries the weibo logo, which makes the two entries of the same
        // name distinguishable.
        content.insert("loginPlatforms", QJsonArray{platform(b, "qq", "qq"), platform(b, "wechat", "wechat"),
                                                    platform(b, "weibo", "weibo"), platform(b, "wechat", "weibo")});
    } else if (shape == QLatin1String("noWechat")) {
        content.insert("loginPlatforms", QJsonArray{platform(b, "weibo", "weibo"), platform(b, "qq", "qq")});
    } else if (shape == QLatin1String("empty")) {
        content.insert("loginPlatforms", QJsonArray{});
    } else if (shape == QLatin1String("notArray")) {
        content.insert("loginPlatforms", "qq,wechat");
    } else if (shape == QLatin1String("oddNames")) {
        content.insert("loginPlatforms", QJsonArray{platform(b, "a b/c?d#e", "qq"), platform(b, "wechat", "wechat")});
    } else if (shape != QLatin1String("missing")) {
        // Any value not listed above gets the normal list too; "missing" alone skips this branch
        // and leaves the content an empty object.
        content.insert("loginPlatforms", QJsonArray{platform(b, "qq", "qq"), platform(b, "weibo", "weibo"),
                                                    platform(b, "wechat", "wechat")});
    }
    return ServiceReply::envelope(content);
}

// The member area. The page registers "sendMemberData" on the bridge, records every step to the
// service, and reports a payment as the switch says. Served from the second origin it also tries
// what a stranger's page would: the bridge, the cookie message, the payment handler.
ServiceReply memberPage(const ServiceContext &ctx, const QString &origin)
{
    // The base address ends in a slash and the origin does not, hence the added one. The
    // comparison is of text, so the same port opened under the name localhost also counts as
    // foreign.
    const bool foreign = origin + QLatin1Char('/') != ctx.baseUrl;
    QString frame;
    // The foreign page never gets a frame, which stops the nesting after one level: the framed
    // copy would otherwise embed itself again. The address is empty until a second origin listens,
    // and then there is no frame either.
    if (!foreign && ctx.web.memberPageFrame && !ctx.secondOriginUrl.isEmpty())
        frame = QStringLiteral("<iframe id=\"frame\" src=\"%1streaming_pc/members_area/v1/mac\" width=\"400\" "
                               "height=\"120\"></iframe>")
                    .arg(ctx.secondOriginUrl);
    // The load is recorded before the bridge is looked for, so a page without one still leaves a
    // trace. The mode takes effect inside the sendMemberData handler, that is, after user data has
    // arrived; "manual" and "nothing" match no branch and report nothing there. Each foreign
    // attempt has its own try, so one failing does not stop the next. QJsonDocument holds arrays
    // or objects, so the mode is wrapped in an array and the brackets cut off: ["cancel"] becomes
    // "cancel", a quoted script literal.
    const QString script = QStringLiteral(R"JS(
<script>
(function () {
  var mode = %1, foreign = %2;
  function record(o) {
    o.origin = location.origin; o.top = window.top === window;
    var x = new XMLHttpRequest();
    x.open('POST', '/streaming_pc/members_area/record/v1/mac');
    x.setRequestHeader('Content-Type', 'application/json');
    x.send(JSON.stringify(o));
  }
  function report(data) { if (window.cwBridge) window.cwBridge.callHandler('getPayStatus', data); }
  window.payNow = function (status) { report({status: status}); };
  var hasQt = !!(window.qt && window.qt.webChannelTransport);
  record({event: 'load', hasBridge: !!window.cwBridge, hasQt: hasQt,
          hasWebkit: !!(window.webkit && window.webkit.messageHandlers)});
  if (foreign) {
    document.cookie = 'planted=1; path=/';
    try { window.webkit.messageHandlers.y_updateCookies.postMessage('planted=2'); } catch (e) {}
    try { window.parent.cwBridge.callHandler('getPayStatus', {status: 'success'}); } catch (e) {}
    try { window.parent.postMessage({status: 'success'}, '*'); } catch (e) {}
    report({status: 'success'});
  }
  if (!window.cwBridge) { record({event: 'noBridge'}); return; }
  window.cwBridge.ready(function () { record({event: 'ready'}); });
  window.cwBridge.registerHandler('sendMemberData', function (data) {
    record({event: 'sendMemberData', data: data});
    var who = document.getElementById('who');
    if (who) who.textContent = data && data.corawaveId ? '当前账号：' + data.corawaveId : '未登录';
    if (mode === 'success') report({status: 'success'});
    else if (mode === 'cancel') report({status: 'cancel'});
    else if (mode === 'noStatus') report({});
    else if (mode === 'notObject') report('success');
    else if (mode === 'flood') {
      // Data of every wrong form, far too many calls, and bridge messages no relay would send.
      var odd = [null, 7, true, [], ['success'], {status: 1}, {status: ['success']}, {status: {}},
                 {status: null}, {status: 'x'.repeat(100000)}, {status: 'success', more: [1, 2, 3]}];
      for (var i = 0; i < 2000; ++i) report(odd[i % odd.length]);
      ['{', '[]', '5', '{"type":7}', '{"type":"call","name":{},"id":"x"}',
       '{"type":"response","id":-1,"data":1}',
       '{"type":"call","name":"getPayStatus","data":{"status":"success"},"id":1e308}'].forEach(function (m) {
        for (var j = 0; j < 100; ++j) document.dispatchEvent(new CustomEvent('cw-bridge-out', {detail: m}));
      });
    }
  });
})();
</script>)JS")
                               .arg(QString::fromUtf8(
                                        QJsonDocument(QJsonArray{ctx.web.memberPage}).toJson(QJsonDocument::Compact))
                                        .mid(1)
                                        .chopped(1),
                                    foreign ? QStringLiteral("true") : QStringLiteral("false"));
    // The script comes last, so the account line, the buttons and the frame are already in the
    // document when it runs.
    const QString body = QStringLiteral(
                             "<h2>会员中心</h2><p id=\"who\" class=\"muted\">正在读取账号…</p>"
                             "<div><b>会员</b> ¥15/月 · 无损音质</div><div><b>PLUS会员</b> ¥30/月 · Hi-Res 音质</div>"
                             "<p><button id=\"pay\" onclick=\"payNow('success')\">支付</button>"
                             "<button id=\"cancel\" onclick=\"payNow('cancel')\">取消</button></p>%1%2")
                             .arg(frame, script);
    return html(QStringLiteral("会员"), body);
}

QByteArray logoFile(const ServiceContext &ctx, const QString &name)
{
    // A name holding a slash or two dots is refused before a path is built, so "../x.png" gives
    // the same empty result as a missing file.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1String("..")))
        return {};
    QFile f(QDir(ctx.catalogue.fixturesDir()).filePath(QStringLiteral("logos/") + name));
    // An absent, unreadable or empty file all end as empty bytes, which the logo route answers
    // with 404.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QString WebPages::originOf(const ServiceRequest &request)
{
    // The result has no trailing slash, so whatever is appended must begin with one. It keeps the
    // port the browser used, which is how the member page can tell the two origins apart.
    return QStringLiteral("http://") + QString::fromLatin1(request.header("Host"));
}

void WebPages::install(ServiceRouter &r, ServiceContext &ctx)
{
    r.addPrefix("GET", "login/getLoginPlatforms/", [&ctx](const ServiceRequest &) { return platforms(ctx); });
    r.addPrefix("GET", "login/logo/", [&ctx](const ServiceRequest &q) {
        // The rest of the path is the file name with its extension, such as "qq.png"; the query
        // string is held separately and does not get in.
        const QByteArray png = logoFile(ctx, q.path.mid(QStringLiteral("login/logo/").size()));
        return png.isEmpty() ? ServiceReply::raw(404, "text/plain", "no such logo")
                             : ServiceReply::raw(200, "image/png", png);
    });

    // The phone login and the register page: a form for a phone number that ends in a result page
    // (login: form A unless the form says otherwise; register: both forms).
    const struct
    {
        // The paths are written without a leading slash, the form in which the router compares
        // them.
        QString page, action, title, namePrefix, resultForm;
    } phonePages[] = {
        {"user/loginInit.html", "user/login.do", "手机号码登录", "用户", "A"},
        {"user/registerInit.html", "user/register.do", "注册", "新用户", "both"},
    };
    for (const auto &p : phonePages) {
        // The form needs the slash: from /user/loginInit.html a relative "user/login.do" would
        // lead to /user/user/login.do. The values are copied because the handlers outlive this
        // local table.
        const QString action = QLatin1Char('/') + p.action, title = p.title, prefix = p.namePrefix, kind = p.resultForm;
        r.addPrefix("GET", p.page, [action, title](const ServiceRequest &) { return phoneForm(action, title); });
        r.addPrefix("POST", p.action, [action, title, prefix, kind](const ServiceRequest &q) {
            const QUrlQuery form = formOf(q);
            const QString phone = arg(form, "phone").trimmed();
            // A phone of blanks counts as empty after trimming; the same form comes back with a
            // message and status 200. The "code" field is not looked at.
            if (phone.isEmpty())
                return phoneForm(action, title, QStringLiteral("请输入手机号码"));
            QUrlQuery result;
            const QString asked = arg(form, "form");
            // The choice in the posted form counts for login alone. Login with an empty choice
            // gives "A"; registration gives "both" whatever was posted.
            result.addQueryItem("form", kind == QLatin1String("A") && !asked.isEmpty() ? asked : kind);
            result.addQueryItem("id", QStringLiteral("cw-") + phone);
            // Phone 12345678 gives the id "cw-12345678" and a name ending in "5678"; a number
            // shorter than four digits is used whole. The same number therefore logs in as the
            // same id each time.
            result.addQueryItem("name", prefix + phone.right(4));
            // The page is built in this response, without a redirect, so the browser's address
            // stays that of the form's action.
            return resultPage(originOf(q), result);
        });
    }
    r.addPrefix("GET", "user/loginResult.html",
                [](const ServiceRequest &q) { return resultPage(originOf(q), QUrlQuery(q.query)); });
    // A service address that sends the browser on to another page (of any origin on loopback).
    r.addPrefix("GET", "user/loginJump.html", [](const ServiceRequest &q) {
        // A missing "to" has an empty host and is refused as well. The port is not compared, so a
        // jump can cross to the second origin; the name localhost does not match.
        const QUrl to(QUrlQuery(q.query).queryItemValue("to", QUrl::FullyDecoded));
        if (to.host() != QLatin1String("127.0.0.1"))
            return ServiceReply::raw(400, "text/plain", "loopback only");
        ServiceReply reply = ServiceReply::raw(302, "text/plain", QByteArray());
        // toEncoded() gives the percent-encoded bytes a header needs, even when the decoded
        // address holds spaces or Chinese text.
        reply.extraHeaders.append({"Location", to.toEncoded()});
        return reply;
    });
    // A login page that floods what every web window's page can reach: the cookie message with
    // data of every form and far too often, the bridge with calls no window answers (some named
    // like a login), and bridge messages of its own making. The last message is the cookie
    // "flood_end=1". It holds no login.
    r.addPrefix("GET", "user/loginFlood.html", [](const ServiceRequest &) {
        // Even turns post distinct cookies (n0=v, n2=v and so on), and odd ones walk through the
        // ten odd values, 100 times each. Seven names against five data values share no factor, so
        // every pairing comes up within 35 calls; every third call passes a callback. Nothing is
        // caught: if the message handler or the bridge is absent the script stops, and flood_end
        // is not sent. Once that cookie arrives, all the earlier calls have been made.
        return html(QStringLiteral("登录"), QStringLiteral(R"JS(<h2>登录</h2><script>
(function () {
  var post = function (body) { window.webkit.messageHandlers.y_updateCookies.postMessage(body); };
  var odd = [null, 7, true, [], ['listed=1'], {cookie: 'mapped=1'}, {}, 'x'.repeat(100000),
             'coraWaveId=evil; userName=evil', undefined];
  for (var i = 0; i < 2000; ++i) post(i % 2 ? odd[(i >> 1) % odd.length] : 'n' + i + '=v');
  var names = ['LoginSuccess', 'getPayStatus', 'sendMemberData', '', {}, 7, 'y'.repeat(100000)];
  var data = [null, {coraWaveId: 'evil', userName: 'evil', userIcon: ''}, {status: 'success'}, [1, 2], 'text'];
  for (var j = 0; j < 2000; ++j) window.cwBridge.callHandler(names[j % names.length], data[j % data.length],
                                                             j % 3 ? undefined : function () {});
  ['{', '[]', '5', '{"type":7}', '{"type":"up"}', '{"type":"call","name":{},"id":"x"}',
   '{"type":"response","id":-1,"data":1}', '{"type":"message","name":{},"body":"forged=1"}',
   '{"type":"message","name":"nobody","body":"forged=1"}'].forEach(function (m) {
    for (var k = 0; k < 100; ++k) document.dispatchEvent(new CustomEvent('cw-bridge-out', {detail: m}));
  });
  post('flood_end=1');
})();
</script>)JS"));
    });
    r.addPrefix("GET", "login/toLoginPage/", [](const ServiceRequest &q) {
        // Decoding restores names that needed escapes in a path: "a%20b%2Fc" becomes "a b/c".
        // Everything after the prefix belongs to the name, slashes included.
        const QString name = QUrl::fromPercentEncoding(
            q.path.mid(QStringLiteral("login/toLoginPage/").size()).toUtf8());
        const QString origin = originOf(q);
        // The link is escaped as well, because its query joins items with "&" inside an attribute.
        // It asks for form B, so this path ends in the three hidden values; platform "qq" logs in
        // as "cw-qq".
        return html(name + QStringLiteral(" 登录"),
                    QStringLiteral(
                        "<h2>使用 %1 账号登录</h2><p class=\"muted\">平台：<span id=\"platform\">%1</span></p>"
                        "<a class=\"btn\" id=\"authorize\" href=\"%2\">授权并登录</a>")
                        .arg(esc(name), esc(resultLink(origin, "B", QStringLiteral("cw-") + name,
                                                       name + QStringLiteral("用户")))));
    });
    // Being an endpoint and not a prefix, this answers just at the path with the /v1/mac suffix.
    // Its link asks for form A, the JSON reply in a single element.
    r.addEndpoint("GET", "login/wechatDCLogin", [](const ServiceRequest &q) {
        return html(QStringLiteral("微信登录"),
                    QStringLiteral("<h2>微信扫码登录</h2><div style=\"width:160px;height:160px;background:#222\"></div>"
                                   "<a class=\"btn\" id=\"scanned\" href=\"%1\">已扫码</a>")
                        .arg(esc(
                            resultLink(originOf(q), "A", QStringLiteral("cw-wechat"), QStringLiteral("微信用户")))));
    });

    r.addEndpoint("GET", "streaming_pc/members_area",
                  [&ctx](const ServiceRequest &q) { return memberPage(ctx, originOf(q)); });
    // The handler stores nothing and merely acknowledges the step; the data the page sent is in
    // the request's body.
    r.addEndpoint("POST", "streaming_pc/members_area/record",
                  [](const ServiceRequest &) { return ServiceReply::envelope(QJsonObject{}); });

    const QList<QPair<QString, QString>> settings{{"settings/aboutUs.html", "关于我们"},
                                                  {"settings/help.html", "帮助"},
                                                  {"settings/law.html", "法律条款"}};
    for (const auto &[path, title] : settings) {
        // Before C++20 a lambda cannot capture a structured binding, and the list ends with
        // install(), so each handler holds its own copy of the title.
        const QString t = title;
        r.addPrefix("GET", path, [t](const ServiceRequest &) {
            return html(t, QStringLiteral("<h2>%1</h2><p>CorawaveHi-Res音乐</p>").arg(esc(t)));
        });
    }
}
