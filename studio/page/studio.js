// The studio's page: ties the editor, lint, the compile, hearing and the card
// together. Every fact comes from the studio's API (api.js).
import * as api from './api.js';
import {applySuggestion, makeEditor} from './editor.js';
import {showDecoys, showLint} from './lint_view.js';
import {showOutcome, showSentences} from './compile_view.js';
import {makeHearing} from './hear_view.js';
import {makeCard, showCard} from './card_view.js';

const kFirstConfiguration = `# Your commands: one magic word, then a command per key.
__MAGIC WORD:
computer
__COMMAND1:
lights on
__COMMAND2:
lights off
__COMMAND3:
play music
`;

const page = {editor: null, packageId: null, name: 'configuration.cfg'};

function choice() {
  return {pack: document.getElementById('pack').value, fuzzy: document.getElementById('fuzzy').value};
}

async function fillChoices() {
  const offered = await api.packs();
  const packs = document.getElementById('pack');
  for (const pack of offered.packs) packs.append(new Option(pack.name, pack.name));
  const fuzzy = document.getElementById('fuzzy');
  for (let value = 0; value <= 7; value++) fuzzy.append(new Option(String(value), String(value)));
  fuzzy.value = String(offered.fuzzy);
  for (const select of [packs, fuzzy]) select.addEventListener('change', () => page.editor.performLint());
}

function makeFiles() {
  const open = document.getElementById('open-config');
  open.addEventListener('change', async () => {
    const file = open.files[0];
    open.value = '';
    if (!file) return;
    page.name = file.name;
    document.getElementById('config-name').textContent = file.name;
    page.editor.setValue(await file.text());
  });
  document.getElementById('save-config').addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([page.editor.getValue()], {type: 'text/plain'}));
    link.download = page.name;
    link.click();
    URL.revokeObjectURL(link.href);
  });
}

async function compile() {
  const state = document.getElementById('compile-state');
  const button = document.getElementById('compile');
  button.disabled = true;
  state.textContent = 'Compiling…';
  state.className = '';
  try {
    const result = await api.compile(choice(), page.editor.getValue());
    showOutcome(result);
    state.textContent = '';
    page.packageId = result.compiled ? result.id : null;
    document.getElementById('hearing').hidden = !result.compiled;
    document.getElementById('card').hidden = !result.compiled;
    if (result.compiled) {
      showCard(result.id);
      await showSentences(result.id, (words) => { document.getElementById('meant').value = words; });
    }
  } catch (error) {
    state.textContent = error.message;
    state.className = 'error';
  } finally {
    button.disabled = false;
  }
}

async function start() {
  await fillChoices();
  page.editor = makeEditor(document.getElementById('editor'), kFirstConfiguration,
    (text) => api.lint(choice(), text, page.name),
    (result, error) => {
      showLint(result, error, (problem, suggestion) => applySuggestion(page.editor, problem, suggestion));
      showDecoys(result, choice().fuzzy);
    });
  makeFiles();
  document.getElementById('compile').addEventListener('click', compile);
  makeHearing(() => page.packageId);
  makeCard(() => page.packageId);
  document.body.dataset.ready = 'yes';
}

start().catch((error) => {
  document.getElementById('lint-verdict').textContent = `The studio cannot start: ${error.message}`;
});
