// The page's service worker, for static hosts that cannot send headers: it adds the two
// cross-origin isolation headers to the page's own responses, without which a browser
// gives the page no shared memory. The page registers it and loads once more under it.
// It also has every file of the page revalidated, so that a redeployed page is what the
// next visit runs.
'use strict';

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (new URL(request.url).origin !== self.location.origin) return;
  if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return;
  // Always asked of the server again (it answers 304 while nothing changed): a static
  // host often sends no Cache-Control, and a browser would then keep running an old copy
  // of the page after a new one was put in its place.
  const revalidated = request.cache === 'default' || request.cache === 'force-cache' ||
      request.cache === 'only-if-cached'
      ? new Request(request, {cache: 'no-cache'})
      : request;
  event.respondWith(fetch(revalidated).then((response) => {
    if (response.type === 'opaque' || response.status === 0) return response;
    const headers = new Headers(response.headers);
    headers.set('Cross-Origin-Opener-Policy', 'same-origin');
    headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
    return new Response(response.body, {
      status: response.status,
      statusText: response.statusText,
      headers,
    });
  }));
});
