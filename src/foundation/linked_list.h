// Singly linked lists of records that have a member `next`. A null head or item changes nothing.
#pragma once

// Appends the item.
// Contract only: nothing in Tezra calls it.
template <class Record>
void E_AddToList(Record** head, Record* item) {
  if (!head || !item) return;
  while (*head) head = &(*head)->next;
  item->next = nullptr;
  *head = item;
}

// Contract only: nothing in Tezra calls it.
template <class Record>
void E_RemoveFromList(Record** head, Record* item) {
  if (!head || !item) return;
  while (*head && *head != item) head = &(*head)->next;
  if (!*head) return;
  *head = item->next;
  item->next = nullptr;
}
