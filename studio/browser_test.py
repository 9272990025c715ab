#!/usr/bin/python3
"""The studio in a real browser: Debian's chromium, headless, driven by
chromium-driver through python3-selenium. One user's way through the page,
each step waited for by what the page shows (never by a pause), with a
screenshot of the page after each:

  1. a configuration typed with a misspelt word: the marker and the
     suggestion appear; the suggestion applied, the marker goes;
  2. the fuzzy value shows the magic word's decoys;
  3. compiled: the verdict, the network picture and the sentences appear;
  4. a synthesised recording of a command, chosen as a file: the command
     is heard, beside the sentence the user chose;
  5. a recording from the microphone (chromium's fake device playing the
     same recording), encoded as WAV by the page, is heard as the file was;
  6. a recording over the size limit gets its error, and the studio still
     hears the next one;
  7. the package written to a directory, and downloaded as a .zip;
  8. another site's page (a second server on another port) asks the
     studio to write a package: refused, nothing written; a request with a
     foreign Host or Origin is refused as well.

  browser_test.py --studio PROGRAM --compiler PROGRAM --english PACK --demo PACK
                  --screenshots DIR
"""
import argparse
import http.client
import http.server
import io
import json
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import wave
import zipfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support import expected_conditions as shown
from selenium.webdriver.support.ui import Select, WebDriverWait

# How long a step may take before the test gives up on it: a bound for a
# hung step, not a measure of speed.
STEP_BOUND_SECONDS = 120

CONFIGURATION = """__MAGIC WORD:
computer
__COMMAND1:
lihgts on
__COMMAND2:
lights off
__COMMAND3:
play music
"""


def spoken_recording(path, text):
    """espeak-ng's voice with white noise 40 dB below it and half a second of
    that noise before and after, as a microphone in a quiet room records."""
    clean = path + ".clean.wav"
    subprocess.run(["espeak-ng", "-v", "en-us", "-s", "150", "-w", clean, text], check=True)
    with wave.open(clean, "rb") as source:
        rate = source.getframerate()
        samples = struct.unpack(f"<{source.getnframes()}h", source.readframes(source.getnframes()))
    os.remove(clean)
    padding = [0] * (rate // 2)
    samples = padding + list(samples) + padding
    rms = math.sqrt(sum(s * s for s in samples) / len(samples))
    noise = random.Random(7)
    noisy = [max(-32768, min(32767, round(s + noise.gauss(0, rms / 100)))) for s in samples]
    with wave.open(path, "wb") as target:
        target.setnchannels(1)
        target.setsampwidth(2)
        target.setframerate(rate)
        target.writeframes(struct.pack(f"<{len(noisy)}h", *noisy))
    return path


class Studio:
    """The studio program, started on any free port; its address is the
    first line it prints."""

    def __init__(self, args, stderr_path):
        self.stderr = open(stderr_path, "w+")
        self.process = subprocess.Popen(
            [args.studio, "--pack", args.english, "--pack", args.demo, "--compiler", args.compiler,
             "--port", "0"], stdout=subprocess.PIPE, stderr=self.stderr, text=True)
        line = self.process.stdout.readline()
        if "http://" not in line:
            raise RuntimeError(f"the studio printed no address: {line!r}")
        self.url = line[line.index("http://"):].strip()
        self.port = int(self.url.rstrip("/").rsplit(":", 1)[1])

    def request(self, method, path, body=None, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=STEP_BOUND_SECONDS)
        connection.request(method, path, body=body, headers=headers or {})
        response = connection.getresponse()
        return response.status, response.read()

    def refusals(self):
        self.stderr.flush()
        self.stderr.seek(0)
        return self.stderr.read()

    def stop(self):
        self.process.terminate()
        return self.process.wait(timeout=STEP_BOUND_SECONDS)


def browser(fake_microphone_file, downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--window-size=1500,1150", f"--user-data-dir={tempfile.mkdtemp(prefix='studio-chromium-')}",
                 "--use-fake-ui-for-media-stream", "--use-fake-device-for-media-stream",
                 f"--use-file-for-fake-audio-capture={fake_microphone_file}%noloop"]:
        options.add_argument(flag)
    options.add_experimental_option("prefs", {"download.default_directory": downloads})
    return webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"), options=options)


class Walk:
    def __init__(self, driver, studio, shots):
        self.driver, self.studio, self.shots = driver, studio, shots
        self.wait = WebDriverWait(driver, STEP_BOUND_SECONDS)
        self.step = 0

    def shot(self, name):
        self.step += 1
        self.driver.save_screenshot(os.path.join(self.shots, f"{self.step:02d}-{name}.png"))

    def text_is(self, selector, text):
        self.wait.until(shown.text_to_be_present_in_element((By.CSS_SELECTOR, selector), text))

    def element(self, selector):
        return self.wait.until(shown.visibility_of_element_located((By.CSS_SELECTOR, selector)))

    def gone(self, selector):
        self.wait.until(lambda d: not d.find_elements(By.CSS_SELECTOR, selector))

    def type_configuration(self):
        self.driver.get(self.studio.url)
        self.wait.until(lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ready") == "yes")
        Select(self.driver.find_element(By.ID, "pack")).select_by_visible_text("english")
        editor = self.driver.find_element(By.CSS_SELECTOR, "#editor textarea")
        self.driver.find_element(By.CSS_SELECTOR, "#editor .CodeMirror").click()
        editor.send_keys(Keys.CONTROL, "a")
        editor.send_keys(Keys.DELETE)
        for line in CONFIGURATION.splitlines():
            editor.send_keys(line, Keys.ENTER)
        self.element(".CodeMirror-lint-mark-error")
        self.element(".CodeMirror-lint-marker-error")
        self.text_is("#problems li.error", "LIHGTS is neither in the vocabulary")
        self.shot("misspelt-word-marked")
        self.driver.find_element(By.XPATH, "//ul[@id='problems']//button[text()='Use LIGHTS']").click()
        self.text_is("#lint-verdict", "the configuration compiles")
        self.gone(".CodeMirror-lint-mark-error")
        self.gone(".CodeMirror-lint-marker-error")
        assert "lights on" in self.driver.execute_script(
            "return document.querySelector('#editor .CodeMirror').CodeMirror.getValue()")
        self.shot("suggestion-applied")

    def choose_fuzzy(self):
        # The pack chooses the decoys; the page must show the two that lint
        # says fuzzy value 2 adds.
        status, answer = self.studio.request("POST", "/api/lint?pack=english&fuzzy=2", CONFIGURATION)
        decoys = json.loads(answer)["magic words"][0]["variants"]
        assert status == 200 and len(decoys) == 2, (status, answer)
        Select(self.driver.find_element(By.ID, "fuzzy")).select_by_visible_text("2")
        self.text_is("#decoys", f"COMPUTER is also heard as {', '.join(decoys)} at fuzzy value 2")
        self.shot("fuzzy-value-decoys")

    def compile(self):
        self.driver.find_element(By.ID, "compile").click()
        self.text_is("#verdict", "the package holds together")
        self.text_is("#verdict", "words used")
        self.wait.until(lambda d: d.execute_script(
            "const p = document.getElementById('picture'); return p.complete && p.naturalWidth > 0"))
        self.text_is("#sentences tbody", "PLAY MUSIC")
        self.shot("compiled-network-and-sentences")

    def hear_file(self, recording):
        self.driver.find_element(By.XPATH, "//table[@id='sentences']//td[text()='PLAY MUSIC']").click()
        assert self.driver.find_element(By.ID, "meant").get_attribute("value") == "PLAY MUSIC"
        self.driver.find_element(By.ID, "recording-input").send_keys(recording)
        self.text_is("#heard-file", os.path.basename(recording))
        self.text_is("#heard-words", "PLAY MUSIC")
        self.text_is("#heard-meaning", "command 3")
        self.element("#heard.matches")
        self.driver.execute_script("document.getElementById('hearing').scrollIntoView()")
        self.shot("recording-heard")

    def hear_microphone(self, recording):
        # Chromium's fake microphone plays the recording once: record until
        # the page has taken all of it.
        with wave.open(recording, "rb") as played:
            seconds = played.getnframes() / played.getframerate()
        self.driver.find_element(By.ID, "record").click()
        self.wait.until(lambda d: float((d.find_element(By.ID, "record-time").text or "0 s").split()[0]) >= seconds)
        self.driver.find_element(By.ID, "record").click()
        self.text_is("#heard-file", "microphone.wav")
        # The page's own WAV of what the microphone gave is heard as the file was.
        self.text_is("#heard-words", "PLAY MUSIC")
        self.shot("microphone-heard")

    def oversized_recording(self, oversized, recording):
        self.driver.find_element(By.ID, "recording-input").send_keys(oversized)
        self.text_is("#hear-state.error", "larger than the studio takes")
        self.shot("oversized-recording-refused")
        self.driver.find_element(By.ID, "recording-input").send_keys(recording)
        self.text_is("#heard-words", "PLAY MUSIC")

    def write_card(self, card):
        field = self.driver.find_element(By.ID, "card-dir")
        field.send_keys(card)
        self.driver.find_element(By.ID, "write").click()
        self.text_is("#write-state", f"The package is on {card}")
        assert os.path.getsize(os.path.join(card, "boot5521.bin")) > 0
        self.driver.execute_script("document.getElementById('card').scrollIntoView()")
        self.shot("package-written")
        href = self.driver.find_element(By.ID, "download").get_attribute("href")
        status, body = self.studio.request("GET", href[href.index("/api/"):])
        assert status == 200, status
        names = zipfile.ZipFile(io.BytesIO(body)).namelist()
        assert sorted(names) == sorted(os.listdir(card)), (names, os.listdir(card))


class ForeignSite(http.server.BaseHTTPRequestHandler):
    """Another site's page that asks the studio to write a package into a
    directory of its choosing."""
    target = ""

    def do_GET(self):
        page = f"""<!doctype html><title>foreign</title><script>
          fetch({json.dumps(self.target + "api/packages/1/write")}, {{method: 'POST', mode: 'no-cors',
                body: JSON.stringify({{directory: {json.dumps(ForeignSite.stolen)}}})}})
            .finally(() => {{ document.title = 'sent'; }});
        </script>"""
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.end_headers()
        self.wfile.write(page.encode())

    def log_message(self, *args):
        pass


def foreign_requests(walk, work):
    ForeignSite.target = walk.studio.url
    ForeignSite.stolen = os.path.join(work, "stolen")
    site = http.server.ThreadingHTTPServer(("127.0.0.1", 0), ForeignSite)
    threading.Thread(target=site.serve_forever, daemon=True).start()
    try:
        walk.driver.get(f"http://localhost:{site.server_address[1]}/")
        walk.wait.until(lambda d: d.title == "sent")
        walk.wait.until(lambda d: "refused POST /api/packages/1/write" in walk.studio.refusals())
    finally:
        site.shutdown()
    assert not os.path.exists(ForeignSite.stolen), "another site's page wrote a package"
    body = json.dumps({"directory": ForeignSite.stolen})
    for headers in [{"Host": f"rebound.example:{walk.studio.port}"}, {"Origin": "http://evil.example"},
                    {"Origin": "null"}, {"Sec-Fetch-Site": "cross-site"}]:
        status, answer = walk.studio.request("POST", "/api/packages/1/write", body, headers)
        assert status == 403 and "refused" in json.loads(answer)["error"], (headers, status, answer)
    assert not os.path.exists(ForeignSite.stolen)
    status, _ = walk.studio.request("GET", "/api/packs")
    assert status == 200, "the studio stopped answering its own requests"


def main():
    parser = argparse.ArgumentParser()
    for name in ["studio", "compiler", "english", "demo", "screenshots"]:
        parser.add_argument(f"--{name}", required=True)
    args = parser.parse_args()
    os.makedirs(args.screenshots, exist_ok=True)
    work = tempfile.mkdtemp(prefix="studio-browser-test-")
    studio = driver = None
    try:
        recording = spoken_recording(os.path.join(work, "play-music.wav"), "play music")
        oversized = os.path.join(work, "oversized.wav")
        with open(oversized, "wb") as big:
            big.write(b"\0" * (21 * 1024 * 1024))
        studio = Studio(args, os.path.join(work, "studio.err"))
        driver = browser(recording, work)
        walk = Walk(driver, studio, args.screenshots)
        walk.type_configuration()
        walk.choose_fuzzy()
        walk.compile()
        walk.hear_file(recording)
        walk.hear_microphone(recording)
        walk.oversized_recording(oversized, recording)
        walk.write_card(os.path.join(work, "card"))
        foreign_requests(walk, work)
        status = studio.stop()
        studio = None
        assert status == 0, f"the studio ended with status {status} on SIGTERM"
        print("1 passed, 0 failed")
        return 0
    except Exception:
        if driver is not None:
            driver.save_screenshot(os.path.join(args.screenshots, "failure.png"))
            print("page text at the failure:\n" + driver.find_element(By.TAG_NAME, "body").text, file=sys.stderr)
        if studio is not None:
            print("studio's standard error:\n" + studio.refusals(), file=sys.stderr)
        raise
    finally:
        if driver is not None:
            driver.quit()
        if studio is not None:
            studio.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
