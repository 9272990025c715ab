// A compile's outcome: the verdict with the words used and the check, what
// the compiler printed, the network as a picture and the sentences with
// their meaning (a click chooses the sentence the user means to say).
import * as api from './api.js';
import {element} from './lint_view.js';

const kSentencesShown = 500;

function checkText(check) {
  if (check.verdict === 'holds') {
    return `the package holds together (${check.states} states, ${check['magic words and variants']} ` +
           `magic words and variants, ${check.commands} commands)`;
  }
  return `the package ${check.verdict}`;
}

export function showOutcome(result) {
  document.getElementById('outcome').hidden = false;
  const verdict = document.getElementById('verdict');
  if (result.compiled) {
    verdict.textContent = `Compiled as package ${result.id}: ${result['words used']} words used; ${checkText(result.check)}.`;
    verdict.className = result.check.verdict === 'holds' ? 'verdict-good' : 'verdict-bad';
  } else {
    verdict.textContent = `Did not compile (exit status ${result.status ?? 'none'}): see what the compiler printed.`;
    verdict.className = 'verdict-bad';
  }
  const problems = document.getElementById('check-problems');
  problems.replaceChildren(...(result.check ? result.check.problems : []).map((p) =>
    element('li', `${p.severity}: ${p.property}: ${p.text}`)));
  document.getElementById('compiler-stdout').textContent = result.stdout;
  document.getElementById('compiler-stderr').textContent = result.stderr;
  document.getElementById('compiler-output').open = !result.compiled;
  document.getElementById('network').hidden = !result.compiled;
  document.getElementById('sentence-list').hidden = !result.compiled;
  if (result.compiled) document.getElementById('picture').src = api.pictureUrl(result.id, 'words');
}

function countText(listing) {
  if (listing.count === null) return listing.infinite ? '(infinitely many)' : '(more than can be counted)';
  return listing.sentences.length < listing.count ? `(${listing.sentences.length} of ${listing.count})`
                                                  : `(${listing.count})`;
}

// choose(words) is told of the sentence the user clicks.
export async function showSentences(id, choose) {
  const listing = await api.sentences(id, kSentencesShown);
  document.getElementById('sentence-count').textContent = countText(listing);
  const body = document.querySelector('#sentences tbody');
  body.replaceChildren(...listing.sentences.map((sentence) => {
    const row = element('tr');
    row.append(element('td', sentence.words || '(silence)'), element('td', sentence.meaning));
    row.addEventListener('click', () => {
      body.querySelectorAll('tr.chosen').forEach((chosen) => chosen.classList.remove('chosen'));
      row.classList.add('chosen');
      choose(sentence.words);
    });
    return row;
  }));
}
