// The studio's JSON API as the page calls it: each call gives the answer's
// object, or throws an Error with the studio's own message.

async function answer(response) {
  const type = response.headers.get('Content-Type') || '';
  const body = type.startsWith('application/json') ? await response.json() : null;
  if (!response.ok) throw new Error(body && body.error ? body.error : `HTTP status ${response.status}`);
  return body;
}

function withQuery(path, parameters) {
  return `${path}?${new URLSearchParams(parameters)}`;
}

export async function packs() {
  return answer(await fetch('/api/packs'));
}

// choice: {pack, fuzzy}; text: the configuration.
export async function lint(choice, text, name) {
  return answer(await fetch(withQuery('/api/lint', {...choice, name}), {method: 'POST', body: text}));
}

export async function compile(choice, text) {
  return answer(await fetch(withQuery('/api/compile', choice), {method: 'POST', body: text}));
}

export async function sentences(id, limit) {
  return answer(await fetch(withQuery(`/api/packages/${id}/sentences`, {limit})));
}

export function pictureUrl(id, view) {
  return withQuery(`/api/packages/${id}/picture.svg`, {view});
}

export function zipUrl(id) {
  return `/api/packages/${id}/package.zip`;
}

// recording: a Blob or File.
export async function hear(id, recording, name) {
  return answer(await fetch(withQuery(`/api/packages/${id}/hear`, {name}), {method: 'POST', body: recording}));
}

export async function write(id, directory) {
  return answer(await fetch(`/api/packages/${id}/write`, {
    method: 'POST', headers: {'Content-Type': 'application/json'}, body: JSON.stringify({directory})}));
}
